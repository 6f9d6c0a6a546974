#pragma once

// Reads a number written in source text as the last argument of a call: an
// optional '-', decimal digits, optionally '.' and more digits, then ")" or
// "f)". Stores the value and returns true; otherwise stores 0 and returns false.
bool ParseDecimal(double& out, const char* text);
