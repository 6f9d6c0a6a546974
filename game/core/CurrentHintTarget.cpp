/*
 * Keeps the one hint target in a function-local static, built on the first call.
 */
#include "game/core/CurrentHintTarget.h"

sCurrentHintTarget& CurrentHintTarget()
{
    static sCurrentHintTarget target;
    return target;
}
