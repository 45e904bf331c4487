/*
 * Takes a context number and returns at once without using it.
 */
#include "support/helpcalls.h"

void ShowHelp(int)
{
}
