<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FormPublicHolidays</name>
    <message numerus="yes">
        <source>All %n public holiday(s) of %1 are there already.</source>
        <translation>
            <numerusform>The %n public holiday of %1 is there already.</numerusform>
            <numerusform>All %n public holidays of %1 are there already.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n public holiday(s) of %1 will be added%2.</source>
        <translation>
            <numerusform>%n public holiday of %1 will be added%2.</numerusform>
            <numerusform>%n public holidays of %1 will be added%2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n are there already)</source>
        <translation>
            <numerusform> (%n is there already)</numerusform>
            <numerusform> (%n are there already)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InterchangeMenu</name>
    <message numerus="yes">
        <source>All %n holiday(s) of %1 are there already.</source>
        <translation>
            <numerusform>The %n holiday of %1 is there already.</numerusform>
            <numerusform>All %n holidays of %1 are there already.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add %n holiday(s) from %1?</source>
        <translation>
            <numerusform>Add %n holiday from %1?</numerusform>
            <numerusform>Add %n holidays from %1?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n are there already.)</source>
        <translation>
            <numerusform> (%n is there already.)</numerusform>
            <numerusform> (%n are there already.)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n holiday(s) to %1.</source>
        <translation>
            <numerusform>Exported %n holiday to %1.</numerusform>
            <numerusform>Exported %n holidays to %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n holiday(s) without a date are not in it: iCalendar has no events without a date.</source>
        <translation>
            <numerusform>
%n holiday without a date is not in it: iCalendar has no events without a date.</numerusform>
            <numerusform>
%n holidays without a date are not in it: iCalendar has no events without a date.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n holiday(s) in %1.</source>
        <translation>
            <numerusform>Found %n holiday in %1.</numerusform>
            <numerusform>Found %n holidays in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n record(s)</source>
        <translation>
            <numerusform>%n record</numerusform>
            <numerusform>%n records</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n day(s) in %1.</source>
        <translation>
            <numerusform>Found %n day in %1.</numerusform>
            <numerusform>Found %n days in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s)</source>
        <translation>
            <numerusform>%n event</numerusform>
            <numerusform>%n events</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled event(s)</source>
        <translation>
            <numerusform>%n cancelled event</numerusform>
            <numerusform>%n cancelled events</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n to-do(s) or other item(s)</source>
        <translation>
            <numerusform>%n to-do or other item</numerusform>
            <numerusform>%n to-dos or other items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n date(s) outside %1 to %2</source>
        <translation>
            <numerusform>%n date outside %1 to %2</numerusform>
            <numerusform>%n dates outside %1 to %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n instance(s) moved by another event</source>
        <translation>
            <numerusform>%n instance moved by another event</numerusform>
            <numerusform>%n instances moved by another event</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has rules that repeat more often than every year, such as a weekly meeting: %n day(s) in these years. Add them too?</source>
        <translation>
            <numerusform>%1 has rules that repeat more often than every year, such as a weekly meeting: %n day in these years. Add it too?</numerusform>
            <numerusform>%1 has rules that repeat more often than every year, such as a weekly meeting: %n days in these years. Add them too?</numerusform>
        </translation>
    </message>
</context>
</TS>
