/*
 * Parses in one pass without the locale or the C library: "-2.5f)" builds 2, adds 5 * 0.1, skips
 * the f, meets the parenthesis and stores -2.5.
 */
#include "framework/base/DecimalParser.h"

bool ParseDecimal(double& out, const char* text)
{
    out = 0.0;
    if (text == nullptr)
        return false;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p++ - '0') * scale;
            scale *= 0.1;
        }
    }
    if (*p == 'f')
        ++p;
    // Whatever follows the parenthesis is ignored.
    if (*p != ')')
        return false;
    out = negative ? -value : value;
    return true;
}
