/*
 * Defines the shared dialog result, which reads as Cancel until filled.
 */
#include "schedule/newholiday.h"

NewHolidayRecord NewHoliday;
