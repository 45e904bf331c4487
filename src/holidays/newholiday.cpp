/*
 * Defines the global NewHoliday object, which lives for the whole run.
 */
#include "holidays/newholiday.h"

NewHolidayRecord NewHoliday;
