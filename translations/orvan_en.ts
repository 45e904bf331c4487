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
</context>
</TS>
