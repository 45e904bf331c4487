<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>Copyright %1</source>
        <extracomment>The notice line of the About box, with the year.</extracomment>
        <translation>Copyright %1</translation>
    </message>
    <message>
        <source>Online: %1</source>
        <translation>Online: %1</translation>
    </message>
    <message>
        <source>Fax %1</source>
        <translation>Fax %1</translation>
    </message>
    <message>
        <source>Telephone %1</source>
        <translation>Telefon %1</translation>
    </message>
    <message>
        <source>%1, Version %2, %3</source>
        <extracomment>The About box&apos;s title: the program, its version and its release month.</extracomment>
        <translation>%1, Version %2, %3</translation>
    </message>
    <message>
        <source>June 1994</source>
        <translation>Juni 1994</translation>
    </message>
</context>
<context>
    <name>CalendarHolidays</name>
    <message>
        <source>The calendar goes on without holiday marks.</source>
        <translation>Der Kalender läuft ohne Feiertagsmarkierungen weiter.</translation>
    </message>
</context>
<context>
    <name>CalendarMenu</name>
    <message>
        <source>Wee&amp;k Numbers</source>
        <translation>&amp;Kalenderwochen</translation>
    </message>
    <message>
        <source>Cente&amp;r</source>
        <translation>Zen&amp;trieren</translation>
    </message>
    <message>
        <source>&amp;Reset Location</source>
        <translation>P&amp;osition wiederherstellen</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;First Day</source>
        <translation>&amp;Erster Tag</translation>
    </message>
    <message>
        <source>&amp;Last Day</source>
        <translation>&amp;Letzter Tag</translation>
    </message>
    <message>
        <source>Sho&amp;w Holidays</source>
        <translation>&amp;Feiertage zeigen</translation>
    </message>
    <message>
        <source>&amp;Always On Top</source>
        <translation>Immer im Vor&amp;dergrund</translation>
    </message>
    <message>
        <source>&amp;Day</source>
        <translation>&amp;Tag</translation>
    </message>
    <message>
        <source>Left Arrow</source>
        <translation>Pfeil links</translation>
    </message>
    <message>
        <source>&amp;Week</source>
        <translation>&amp;Woche</translation>
    </message>
    <message>
        <source>Up Arrow</source>
        <translation>Pfeil oben</translation>
    </message>
    <message>
        <source>&amp;Month</source>
        <translation>&amp;Monat</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>&amp;Year</source>
        <translation>&amp;Jahr</translation>
    </message>
    <message>
        <source>Shift-Page Down</source>
        <translation>Umschalt-Bild ab</translation>
    </message>
    <message>
        <source>Right Arrow</source>
        <translation>Pfeil rechts</translation>
    </message>
    <message>
        <source>Down Arrow</source>
        <translation>Pfeil unten</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Shift-Page Up</source>
        <translation>Umschalt-Bild auf</translation>
    </message>
    <message>
        <source>of &amp;Month</source>
        <translation>des &amp;Monats</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>of &amp;Year</source>
        <translation>des &amp;Jahres</translation>
    </message>
    <message>
        <source>Shift-Home</source>
        <translation>Umschalt-Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Shift-End</source>
        <translation>Umschalt-Ende</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source>&amp;Select Date...</source>
        <translation>Datum &amp;wählen...</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Holi&amp;day Schedule</source>
        <translation>Feiertags&amp;plan</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>H&amp;ilfe</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>&amp;Select a Date...</source>
        <translation>Datum &amp;wählen...</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Holi&amp;day Schedule...</source>
        <translation>Feiertags&amp;plan...</translation>
    </message>
    <message>
        <source>Week Starts on &amp;Monday</source>
        <translation>Woche beginnt &amp;montags</translation>
    </message>
</context>
<context>
    <name>CalendarWidgets</name>
    <message>
        <source>Week</source>
        <translation>Kalenderwoche</translation>
    </message>
    <message>
        <source>Wk</source>
        <extracomment>The heading of the week numbers&apos; column, in a cell as narrow as a day&apos;s: two or three letters.</extracomment>
        <translation>KW</translation>
    </message>
    <message>
        <source>SuMoTuWeThFrSa</source>
        <extracomment>Two letters for each weekday, Sunday first; the grid&apos;s headings.</extracomment>
        <translation>SoMoDiMiDoFrSa</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Previous year</source>
        <translation>Vorheriges Jahr</translation>
    </message>
    <message>
        <source>Next year</source>
        <translation>Nächstes Jahr</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>DatabaseStatus</name>
    <message>
        <source>The holiday database
%1
cannot be used: %2.</source>
        <translation>Die Feiertagsdatenbank
%1
kann nicht benutzt werden: %2.</translation>
    </message>
    <message>
        <source>Holiday Database</source>
        <translation>Feiertagsdatenbank</translation>
    </message>
    <message>
        <source>the holiday is no longer in the table</source>
        <translation>der Feiertag ist nicht mehr in der Tabelle</translation>
    </message>
    <message>
        <source>the record source has no Counter</source>
        <translation>die Datenquelle hat kein Feld Counter</translation>
    </message>
    <message>
        <source>there is no current holiday</source>
        <translation>es ist kein Feiertag ausgewählt</translation>
    </message>
    <message>
        <source>it has no table Holidays</source>
        <translation>sie hat keine Tabelle Holidays</translation>
    </message>
    <message>
        <source>its table Holidays has no field %1</source>
        <translation>ihrer Tabelle Holidays fehlt das Feld %1</translation>
    </message>
    <message>
        <source>it holds no table Holidays and cannot be written</source>
        <translation>sie hat keine Tabelle Holidays und kann nicht beschrieben werden</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation>ihr Ordner existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder, not a database file</source>
        <translation>sie ist ein Ordner, keine Datenbankdatei</translation>
    </message>
    <message>
        <source>it cannot be read (permission denied)</source>
        <translation>sie kann nicht gelesen werden (keine Berechtigung)</translation>
    </message>
    <message>
        <source>it is missing and cannot be created</source>
        <translation>sie fehlt und kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>another program has kept it locked for more than %1 seconds</source>
        <translation>ein anderes Programm hält sie seit mehr als %1 Sekunden gesperrt</translation>
    </message>
    <message>
        <source>it is not an SQLite database</source>
        <translation>sie ist keine SQLite-Datenbank</translation>
    </message>
    <message>
        <source>it cannot be opened (%1)</source>
        <translation>sie kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>sie kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>sie kann nicht beschrieben werden</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>its connection string (Database Server in section Files of orvuser.ini) holds a password; passwords are not kept in the settings file: put it in ~/.pgpass, or name a service of pg_service.conf with service=NAME and keep the password in ~/.pgpass</source>
        <translation>ihre Verbindungsangabe (Database Server im Abschnitt Files von orvuser.ini) enthält ein Kennwort; Kennwörter stehen nicht in der Einstellungsdatei: tragen Sie es in ~/.pgpass ein, oder nennen Sie mit service=NAME einen Dienst aus pg_service.conf und halten Sie das Kennwort in ~/.pgpass</translation>
    </message>
    <message>
        <source>its connection string (Database Server in section Files of orvuser.ini) cannot be read: %1</source>
        <translation>ihre Verbindungsangabe (Database Server im Abschnitt Files von orvuser.ini) ist nicht lesbar: %1</translation>
    </message>
    <message>
        <source>on the PostgreSQL server </source>
        <translation>auf dem PostgreSQL-Server </translation>
    </message>
    <message>
        <source>Qt SQL has no PostgreSQL driver here (libqt6sql6-psql)</source>
        <translation>Qt SQL hat hier keinen PostgreSQL-Treiber (libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>the connection to the server was lost</source>
        <translation>die Verbindung zum Server ist abgebrochen</translation>
    </message>
    <message>
        <source>the server cannot be reached (%1)</source>
        <translation>der Server ist nicht erreichbar (%1)</translation>
    </message>
    <message>
        <source>the server refused the login (%1)</source>
        <translation>der Server hat die Anmeldung abgelehnt (%1)</translation>
    </message>
    <message>
        <source>the server has no such database (%1)</source>
        <translation>der Server hat keine solche Datenbank (%1)</translation>
    </message>
    <message>
        <source>another user has changed the holiday since it was read</source>
        <translation>ein anderer Benutzer hat den Feiertag geändert, seit er gelesen wurde</translation>
    </message>
    <message>
        <source>the server&apos;s certificate cannot be checked (%1)</source>
        <translation>das Zertifikat des Servers kann nicht geprüft werden (%1)</translation>
    </message>
    <message>
        <source>the database has no table Holidays yet: ask its administrator to run orvholidays server-setup</source>
        <translation>die Datenbank hat noch keine Tabelle Holidays: bitten Sie ihren Administrator, orvholidays server-setup auszuführen</translation>
    </message>
    <message>
        <source>the server does not allow it (%1)</source>
        <translation>der Server erlaubt es nicht (%1)</translation>
    </message>
    <message>
        <source>another user holds it locked (%1)</source>
        <translation>ein anderer Benutzer hält sie gesperrt (%1)</translation>
    </message>
    <message>
        <source>the server&apos;s disk is full</source>
        <translation>der Datenträger des Servers ist voll</translation>
    </message>
    <message>
        <source>write it as keywords (host=... dbname=...), not as an address</source>
        <translation>schreiben Sie sie als Schlüsselwörter (host=... dbname=...), nicht als Adresse</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not of the form keyword=value</source>
        <translation>„%1“ hat nicht die Form Schlüsselwort=Wert</translation>
    </message>
    <message>
        <source>the value of %1 lacks its closing quote</source>
        <translation>dem Wert von %1 fehlt das schließende Anführungszeichen</translation>
    </message>
    <message>
        <source>%1 has no value</source>
        <translation>%1 hat keinen Wert</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>sie ist leer</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date</source>
        <translation>„%1“ ist kein Datum</translation>
    </message>
    <message>
        <source>(unreadable connection string)</source>
        <translation>(unlesbare Verbindungsangabe)</translation>
    </message>
    <message>
        <source>another program has removed it since it was read</source>
        <translation>ein anderes Programm hat sie entfernt, seit sie gelesen wurde</translation>
    </message>
    <message>
        <source>another program has replaced it since it was read</source>
        <translation>ein anderes Programm hat sie ersetzt, seit sie gelesen wurde</translation>
    </message>
    <message>
        <source>its Holidays is not a table</source>
        <translation>ihr Holidays ist keine Tabelle</translation>
    </message>
    <message>
        <source>the Counter of its table Holidays is not the integer primary key that numbers the rows</source>
        <translation>das Feld Counter ihrer Tabelle Holidays ist nicht der ganzzahlige Primärschlüssel, der die Zeilen nummeriert</translation>
    </message>
    <message>
        <source>it is %1</source>
        <translation>sie ist %1</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>sie wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>DayTexts</name>
    <message>
        <source>week %1</source>
        <translation>KW %1</translation>
    </message>
    <message>
        <source>%1 (day off)</source>
        <translation>%1 (arbeitsfrei)</translation>
    </message>
    <message>
        <source>day off</source>
        <translation>arbeitsfrei</translation>
    </message>
</context>
<context>
    <name>FileSafety</name>
    <message>
        <source>a symbolic link that belongs to another user</source>
        <translation>eine symbolische Verknüpfung, die einem anderen Benutzer gehört</translation>
    </message>
    <message>
        <source>a symbolic link in a folder that other users can write</source>
        <translation>eine symbolische Verknüpfung in einem Ordner, in den andere Benutzer schreiben können</translation>
    </message>
    <message>
        <source>a symbolic link to nothing</source>
        <translation>eine symbolische Verknüpfung ins Leere</translation>
    </message>
    <message>
        <source>a symbolic link to something that is not a file</source>
        <translation>eine symbolische Verknüpfung auf etwas, das keine Datei ist</translation>
    </message>
    <message>
        <source>a symbolic link to a file of another user</source>
        <translation>eine symbolische Verknüpfung auf die Datei eines anderen Benutzers</translation>
    </message>
    <message>
        <source>a symbolic link in a loop or a chain of too many links</source>
        <translation>eine symbolische Verknüpfung in einer Schleife oder einer zu langen Kette von Verknüpfungen</translation>
    </message>
    <message>
        <source>a symbolic link that cannot be read</source>
        <translation>eine symbolische Verknüpfung, die sich nicht lesen lässt</translation>
    </message>
    <message>
        <source>no program reads from the pipe</source>
        <translation>kein Programm liest aus der Pipe</translation>
    </message>
    <message>
        <source>another file took its place while it was opened</source>
        <translation>eine andere Datei hat ihren Platz eingenommen, während sie geöffnet wurde</translation>
    </message>
    <message>
        <source>it is %1</source>
        <translation>es ist %1</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>only files, pipes and character devices are written to</source>
        <translation>beschrieben werden nur Dateien, Pipes und zeichenorientierte Geräte</translation>
    </message>
</context>
<context>
    <name>FormHolidayNew</name>
    <message>
        <source>Enter New Holiday</source>
        <translation>Neuen Feiertag eingeben</translation>
    </message>
    <message>
        <source>&amp;Description:</source>
        <translation>&amp;Beschreibung:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source> Day Off</source>
        <translation> Arbeitsfrei</translation>
    </message>
    <message>
        <source> Recurring</source>
        <translation> Wiederkehrend</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>FormHolidays</name>
    <message>
        <source>Holidays</source>
        <translation>Feiertage</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Sort by</source>
        <translation>S&amp;ortieren nach</translation>
    </message>
    <message>
        <source>Se&amp;lect</source>
        <translation>&amp;Auswahl</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Zentrieren</translation>
    </message>
    <message>
        <source>&amp;Factory Settings</source>
        <translation>&amp;Werkseinstellungen</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Datum</translation>
    </message>
    <message>
        <source>&amp;Month, Day</source>
        <translation>&amp;Monat, Tag</translation>
    </message>
    <message>
        <source>Day &amp;Off</source>
        <translation>A&amp;rbeitsfrei</translation>
    </message>
    <message>
        <source>&amp;Recurring</source>
        <translation>&amp;Wiederkehrend</translation>
    </message>
    <message>
        <source>&amp;All Holidays</source>
        <translation>&amp;Alle Feiertage</translation>
    </message>
    <message>
        <source>&amp;Days Off Only</source>
        <translation>Nur a&amp;rbeitsfreie Tage</translation>
    </message>
    <message>
        <source>Delete%1?</source>
        <translation>Eintrag%1 löschen?</translation>
    </message>
    <message>
        <source>Delete Record</source>
        <translation>Eintrag löschen</translation>
    </message>
    <message>
        <source>Do you want to add a new Holiday?</source>
        <translation>Möchten Sie einen neuen Feiertag hinzufügen?</translation>
    </message>
    <message>
        <source>Append a Record</source>
        <translation>Eintrag anfügen</translation>
    </message>
</context>
<context>
    <name>FormImportOptions</name>
    <message>
        <source>Import Holidays</source>
        <translation>Feiertage importieren</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the first and the last year.</extracomment>
        <translation>bis</translation>
    </message>
    <message>
        <source>Repeating events in the &amp;years:</source>
        <translation>Wiederkehrende Termine in den &amp;Jahren:</translation>
    </message>
    <message>
        <source>Holidays the file does not mark are &amp;days off</source>
        <translation>Feiertage, die die Datei nicht kennzeichnet, sind &amp;freie Tage</translation>
    </message>
</context>
<context>
    <name>FormPublicHolidays</name>
    <message>
        <source>Add Public Holidays</source>
        <translation>Gesetzliche Feiertage hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Country:</source>
        <translation>&amp;Land:</translation>
    </message>
    <message>
        <source>&amp;Region:</source>
        <translation>&amp;Region:</translation>
    </message>
    <message>
        <source>&amp;Years:</source>
        <translation>&amp;Jahre:</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>The whole country</source>
        <translation>Das ganze Land</translation>
    </message>
    <message>
        <source>The first year comes after the last.</source>
        <translation>Das erste Jahr liegt nach dem letzten.</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the first and the last year.</extracomment>
        <translation>bis</translation>
    </message>
    <message>
        <source>From %1, holidays of the years %2 to %3.</source>
        <translation>Aus %1, Feiertage der Jahre %2 bis %3.</translation>
    </message>
    <message>
        <source>Bank holidays</source>
        <translation>Bankfeiertage</translation>
    </message>
    <message>
        <source>Optional holidays</source>
        <translation>Freiwillige Feiertage</translation>
    </message>
    <message>
        <source>School holidays</source>
        <translation>Schulfreie Tage</translation>
    </message>
    <message>
        <source>Observances</source>
        <translation>Gedenktage</translation>
    </message>
    <message>
        <source>Not days off:</source>
        <translation>Keine freien Tage:</translation>
    </message>
    <message numerus="yes">
        <source>All %n public holiday(s) of %1 are there already.</source>
        <translation>
            <numerusform>Der %n gesetzliche Feiertag von %1 ist schon vorhanden.</numerusform>
            <numerusform>Alle %n gesetzlichen Feiertage von %1 sind schon vorhanden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n public holiday(s) of %1 will be added%2.</source>
        <translation>
            <numerusform>%n gesetzlicher Feiertag von %1 wird hinzugefügt%2.</numerusform>
            <numerusform>%n gesetzliche Feiertage von %1 werden hinzugefügt%2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n are there already)</source>
        <translation>
            <numerusform> (%n ist schon vorhanden)</numerusform>
            <numerusform> (%n sind schon vorhanden)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FormSelectDate</name>
    <message>
        <source>Select a Date</source>
        <translation>Datum wählen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbruch</translation>
    </message>
</context>
<context>
    <name>FormTestCalendar</name>
    <message>
        <source>EXIT</source>
        <extracomment>The word on the Exit button&apos;s red sign, in capitals; a short word fits best.</extracomment>
        <translation>ENDE</translation>
    </message>
    <message>
        <source>Test Calendar</source>
        <translation>Kalendertest</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Datum:</translation>
    </message>
    <message>
        <source>Calendar Status:</source>
        <translation>Kalenderstatus:</translation>
    </message>
    <message>
        <source>Messages:</source>
        <translation>Meldungen:</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Link Date Field</source>
        <translation>Datumsfeld verbinden</translation>
    </message>
    <message>
        <source>Link Status Field</source>
        <translation>Statusfeld verbinden</translation>
    </message>
    <message>
        <source>Link Established</source>
        <translation>Verbindung hergestellt</translation>
    </message>
    <message>
        <source>Establish DDE Link</source>
        <translation>DDE-Verbindung herstellen</translation>
    </message>
    <message>
        <source>Shell to %1</source>
        <translation>Starte %1</translation>
    </message>
    <message>
        <source>Could Not Start Calendar, file: %1</source>
        <translation>Kalender konnte nicht gestartet werden, Datei: %1</translation>
    </message>
    <message>
        <source>Link Failed - %1</source>
        <translation>Verbindung fehlgeschlagen - %1</translation>
    </message>
    <message>
        <source>Link Failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Link terminated at %1</source>
        <translation>Verbindung beendet um %1</translation>
    </message>
</context>
<context>
    <name>GridDelegate</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>HelpBook</name>
    <message>
        <source>The help file %1 could not be opened: %2.</source>
        <translation>Die Hilfedatei %1 konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The help file %1 is damaged (line %2: %3).</source>
        <translation>Die Hilfedatei %1 ist beschädigt (Zeile %2: %3).</translation>
    </message>
    <message>
        <source>The help file %1 holds no help pages.</source>
        <translation>Die Hilfedatei %1 enthält keine Hilfeseiten.</translation>
    </message>
</context>
<context>
    <name>HelpBrowser</name>
    <message>
        <source>&lt;h1&gt;Help is not available&lt;/h1&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;The help file is called OrvClndr.Hlp and belongs beside the programs (in share/orvan of an installed copy). Reinstalling Orvan Calendar puts it back.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Keine Hilfe verfügbar&lt;/h1&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;Die Hilfedatei heißt OrvClndr.Hlp und gehört neben die Programme (in share/orvan einer installierten Kopie). Eine neue Installation von Orvan Calendar stellt sie wieder her.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h1&gt;No help for this window&lt;/h1&gt;&lt;p&gt;The help file has no page for context %1. The &lt;a href=&quot;#%2&quot;&gt;contents&lt;/a&gt; list every page there is.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Keine Hilfe zu diesem Fenster&lt;/h1&gt;&lt;p&gt;Die Hilfedatei hat keine Seite für den Kontext %1. Das &lt;a href=&quot;#%2&quot;&gt;Inhaltsverzeichnis&lt;/a&gt; nennt alle vorhandenen Seiten.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Across the help text</source>
        <translation>Im Hilfetext seitwärts</translation>
    </message>
    <message>
        <source>Up and down in the help text</source>
        <translation>Im Hilfetext auf und ab</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
    <message>
        <source>Orvan Calendar Help</source>
        <translation>Hilfe zu Orvan Calendar</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation>Zurück (Alt+Links)</translation>
    </message>
    <message>
        <source>&amp;Forward &gt;</source>
        <translation>&amp;Vor &gt;</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>Vor (Alt+Rechts)</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Contents (Alt+Home)</source>
        <translation>Inhalt (Alt+Pos1)</translation>
    </message>
    <message>
        <source>Find in page (Ctrl+F)</source>
        <translation>Auf der Seite suchen (Strg+F)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Vorheriger Treffer (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Nächster Treffer (F3)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>HolidayTableModel</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Day Off</source>
        <translation>Arbeitsfrei</translation>
    </message>
    <message>
        <source>Recurring</source>
        <translation>Wiederkehrend</translation>
    </message>
    <message>
        <source>MM-DD</source>
        <translation>MM-TT</translation>
    </message>
</context>
<context>
    <name>ImportProgress</name>
    <message>
        <source>Waiting for another program that is writing to the holiday database...</source>
        <translation>Warten auf ein anderes Programm, das in die Feiertagsdatenbank schreibt...</translation>
    </message>
</context>
<context>
    <name>Interchange</name>
    <message>
        <source>the record has %1 fields where the header has %2</source>
        <translation>der Datensatz hat %1 Felder, die Kopfzeile aber %2</translation>
    </message>
    <message>
        <source>%1 is Yes or No, not &quot;%2&quot;</source>
        <translation>%1 ist Yes oder No, nicht „%2“</translation>
    </message>
    <message>
        <source>the line is not UTF-8 text</source>
        <translation>die Zeile ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the line cannot be read as CSV (%1)</source>
        <translation>die Zeile lässt sich nicht als CSV lesen (%1)</translation>
    </message>
    <message>
        <source>a quoted field is never closed</source>
        <translation>ein Feld in Anführungszeichen wird nie geschlossen</translation>
    </message>
    <message>
        <source>it is empty: the first line names the columns: %1</source>
        <translation>sie ist leer: die erste Zeile nennt die Spalten: %1</translation>
    </message>
    <message>
        <source>the description holds a control character (U+%1)</source>
        <translation>die Beschreibung enthält ein Steuerzeichen (U+%1)</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <extracomment>%1 the file, %2 the line, %3 what is wrong there.</extracomment>
        <translation>%1, Zeile %2: %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>BEGIN:%1 is never ended</source>
        <translation>BEGIN:%1 wird nie beendet</translation>
    </message>
    <message>
        <source>END:%1 without BEGIN:%1</source>
        <translation>END:%1 ohne BEGIN:%1</translation>
    </message>
    <message>
        <source>END:%1 where END:%2 is due</source>
        <translation>END:%1, wo END:%2 fällig ist</translation>
    </message>
    <message>
        <source>&quot;%1&quot; stands outside BEGIN:VCALENDAR and END:VCALENDAR</source>
        <translation>„%1“ steht außerhalb von BEGIN:VCALENDAR und END:VCALENDAR</translation>
    </message>
    <message>
        <source>it holds no iCalendar data (BEGIN:VCALENDAR)</source>
        <translation>sie enthält keine iCalendar-Daten (BEGIN:VCALENDAR)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as an iCalendar line</source>
        <translation>„%1“ lässt sich nicht als iCalendar-Zeile lesen</translation>
    </message>
    <message>
        <source>the end is not a date the calendar can show</source>
        <translation>das Ende ist kein Datum, das der Kalender zeigen kann</translation>
    </message>
    <message>
        <source>the event lasts more than a year</source>
        <translation>das Ereignis dauert länger als ein Jahr</translation>
    </message>
    <message>
        <source>the rule cannot be followed</source>
        <translation>der Regel lässt sich nicht folgen</translation>
    </message>
    <message>
        <source>the rule gives too many dates</source>
        <translation>die Regel ergibt zu viele Daten</translation>
    </message>
    <message>
        <source>a date of RDATE is not one the calendar can show</source>
        <translation>ein Datum von RDATE ist keines, das der Kalender zeigen kann</translation>
    </message>
    <message>
        <source>the event has no start (DTSTART)</source>
        <translation>das Ereignis hat keinen Beginn (DTSTART)</translation>
    </message>
    <message>
        <source>the start is not a date the calendar can show</source>
        <translation>der Beginn ist kein Datum, das der Kalender zeigen kann</translation>
    </message>
    <message>
        <source>%1 is TRUE or FALSE</source>
        <translation>%1 ist TRUE oder FALSE</translation>
    </message>
    <message>
        <source>the rule cannot be read</source>
        <translation>die Regel lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>the public holidays file %1 cannot be read (%2)</source>
        <translation>die Datei der gesetzlichen Feiertage %1 lässt sich nicht lesen (%2)</translation>
    </message>
    <message>
        <source>the public holidays file %1 is not one of ours: %2</source>
        <translation>die Datei der gesetzlichen Feiertage %1 stammt nicht von uns: %2</translation>
    </message>
    <message>
        <source>a line names no code</source>
        <translation>eine Zeile nennt keinen Code</translation>
    </message>
    <message>
        <source>a region comes before any country</source>
        <translation>eine Region steht vor dem ersten Land</translation>
    </message>
    <message>
        <source>it is of another version</source>
        <translation>sie hat eine andere Version</translation>
    </message>
    <message>
        <source>its first lines do not say what it is</source>
        <translation>ihre ersten Zeilen sagen nicht, was sie ist</translation>
    </message>
    <message>
        <source>there are no public holidays for &quot;%1&quot;</source>
        <translation>für „%1“ gibt es keine gesetzlichen Feiertage</translation>
    </message>
    <message>
        <source>%1 has no regions</source>
        <translation>%1 hat keine Regionen</translation>
    </message>
    <message>
        <source>%1 has no region &quot;%2&quot; (its regions: %3)</source>
        <translation>%1 hat keine Region „%2“ (Regionen: %3)</translation>
    </message>
    <message>
        <source>the public holidays are known for the years %1 to %2</source>
        <translation>die gesetzlichen Feiertage sind für die Jahre %1 bis %2 bekannt</translation>
    </message>
    <message>
        <source>a holiday comes before any country</source>
        <translation>ein Feiertag steht vor dem ersten Land</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a kind of holiday (%2)</source>
        <translation>„%1“ ist keine Art von Feiertag (%2)</translation>
    </message>
    <message>
        <source>the first line names the column %1 twice</source>
        <translation>die erste Zeile nennt die Spalte %1 zweimal</translation>
    </message>
    <message>
        <source>the first line names the columns, separated by commas, semicolons or tabs: %1</source>
        <translation>die erste Zeile nennt die Spalten, getrennt durch Kommas, Semikolons oder Tabulatoren: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date (write dates as %2 or %3)</source>
        <extracomment>%1 the text, %2 and %3 the same date in two forms.</extracomment>
        <translation>„%1“ ist kein Datum (Daten bitte als %2 oder %3 schreiben)</translation>
    </message>
    <message>
        <source>%1 is outside the years %2 to %3 the calendar shows</source>
        <extracomment>%1 a date as 0001-01-01, %2 and %3 the first and last year.</extracomment>
        <translation>%1 liegt außerhalb der Jahre %2 bis %3, die der Kalender zeigt</translation>
    </message>
    <message>
        <source>it is larger than %1 MB, the most an import reads</source>
        <translation>sie ist größer als %1 MB, das Höchste, was ein Import liest</translation>
    </message>
    <message>
        <source>the event cannot be read as iCalendar (%1)</source>
        <translation>der Termin lässt sich nicht als iCalendar lesen (%1)</translation>
    </message>
    <message>
        <source>the line is longer than %1 MB</source>
        <translation>die Zeile ist länger als %1 MB</translation>
    </message>
    <message>
        <source>the event cannot be read as iCalendar</source>
        <translation>der Termin lässt sich nicht als iCalendar lesen</translation>
    </message>
    <message>
        <source>the line holds a NUL byte: this is no text file</source>
        <translation>die Zeile enthält ein NUL-Byte: das ist keine Textdatei</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>sie wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>InterchangeMenu</name>
    <message>
        <source>Holiday files (*.ics *.csv);;iCalendar (*.ics);;CSV (*.csv)</source>
        <translation>Feiertagsdateien (*.ics *.csv);;iCalendar (*.ics);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export Holidays</source>
        <translation>Feiertage exportieren</translation>
    </message>
    <message>
        <source>Import Holidays</source>
        <translation>Feiertage importieren</translation>
    </message>
    <message>
        <source>Add &amp;Public Holidays...</source>
        <translation>&amp;Gesetzliche Feiertage hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>The public holidays are not available: %1.</source>
        <translation>Die gesetzlichen Feiertage sind nicht verfügbar: %1.</translation>
    </message>
    <message>
        <source>Add Public Holidays</source>
        <translation>Gesetzliche Feiertage hinzufügen</translation>
    </message>
    <message>
        <source>%1 is neither an iCalendar (.ics) nor a CSV (.csv) file.</source>
        <translation>%1 ist weder eine iCalendar-Datei (.ics) noch eine CSV-Datei (.csv).</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Nothing was imported:
%1</source>
        <translation>Nichts wurde importiert:
%1</translation>
    </message>
    <message>
        <source>Name the file .ics for iCalendar or .csv for CSV.</source>
        <translation>Nennen Sie die Datei .ics für iCalendar oder .csv für CSV.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>%1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
    <message>
        <source>Adding %1 holidays...</source>
        <translation>%1 Feiertage werden hinzugefügt...</translation>
    </message>
    <message numerus="yes">
        <source>Found %n holiday(s) in %1.</source>
        <translation>
            <numerusform>%n Feiertag in %1 gefunden.</numerusform>
            <numerusform>%n Feiertage in %1 gefunden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n record(s)</source>
        <translation>
            <numerusform>%n Datensatz</numerusform>
            <numerusform>%n Datensätzen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n day(s) in %1.</source>
        <translation>
            <numerusform>%n Tag in %1 gefunden.</numerusform>
            <numerusform>%n Tage in %1 gefunden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s)</source>
        <translation>
            <numerusform>%n Termin</numerusform>
            <numerusform>%n Terminen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled event(s)</source>
        <translation>
            <numerusform>%n abgesagter Termin</numerusform>
            <numerusform>%n abgesagte Termine</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n to-do(s) or other item(s)</source>
        <translation>
            <numerusform>%n Aufgabe oder anderer Eintrag</numerusform>
            <numerusform>%n Aufgaben oder andere Einträge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n date(s) outside %1 to %2</source>
        <translation>
            <numerusform>%n Datum außerhalb von %1 bis %2</numerusform>
            <numerusform>%n Daten außerhalb von %1 bis %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n instance(s) moved by another event</source>
        <translation>
            <numerusform>%n von einem anderen Termin verschobenes Vorkommen</numerusform>
            <numerusform>%n von anderen Terminen verschobene Vorkommen</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <extracomment>%1 a list of what was left out.</extracomment>
        <translation>Ausgelassen: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%1 has rules that repeat more often than every year, such as a weekly meeting: %n day(s) in these years. Add them too?</source>
        <translation>
            <numerusform>%1 hat Regeln, die sich öfter als jährlich wiederholen, etwa eine wöchentliche Besprechung: %n Tag in diesen Jahren. Auch ihn hinzufügen?</numerusform>
            <numerusform>%1 hat Regeln, die sich öfter als jährlich wiederholen, etwa eine wöchentliche Besprechung: %n Tage in diesen Jahren. Auch sie hinzufügen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>All %n holiday(s) of %1 are there already.</source>
        <translation>
            <numerusform>Der %n Feiertag aus %1 ist schon vorhanden.</numerusform>
            <numerusform>Alle %n Feiertage aus %1 sind schon vorhanden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add %n holiday(s) from %1?</source>
        <translation>
            <numerusform>%n Feiertag aus %1 hinzufügen?</numerusform>
            <numerusform>%n Feiertage aus %1 hinzufügen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n are there already.)</source>
        <translation>
            <numerusform> (%n ist schon vorhanden.)</numerusform>
            <numerusform> (%n sind schon vorhanden.)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n holiday(s) to %1.</source>
        <translation>
            <numerusform>%n Feiertag nach %1 exportiert.</numerusform>
            <numerusform>%n Feiertage nach %1 exportiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n holiday(s) without a date are not in it: iCalendar has no events without a date.</source>
        <translation>
            <numerusform>
%n Feiertag ohne Datum fehlt darin: iCalendar kennt keine Termine ohne Datum.</numerusform>
            <numerusform>
%n Feiertage ohne Datum fehlen darin: iCalendar kennt keine Termine ohne Datum.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is no file</source>
        <translation>es ist keine Datei</translation>
    </message>
</context>
<context>
    <name>LinkErrors</name>
    <message>
        <source>No program answered the conversation request</source>
        <translation>Kein Programm hat auf die Verbindungsanfrage geantwortet</translation>
    </message>
    <message>
        <source>No conversation open</source>
        <translation>Keine Verbindung offen</translation>
    </message>
    <message>
        <source>The linked program refused the operation</source>
        <translation>Das verbundene Programm hat den Vorgang abgelehnt</translation>
    </message>
</context>
<context>
    <name>Message3D</name>
    <message>
        <source>Can&apos;t display entire Message - Will use a non-3D Font</source>
        <translation>Meldung kann nicht ganz angezeigt werden - es wird eine Schrift ohne 3D-Effekt benutzt</translation>
    </message>
    <message>
        <source>The %1 character Message is too long to display using a 3D Font by %2 characters, and would be truncated by %3 characters.  This a ThreeD.Vbx SSPanel restriction.</source>
        <extracomment>%1 the message&apos;s length, %2 the characters over the limit, %3 the characters kept.</extracomment>
        <translation>Die Meldung aus %1 Zeichen ist um %2 Zeichen zu lang für eine 3D-Schrift und würde auf %3 Zeichen gekürzt.  Dies ist eine Einschränkung von ThreeD.Vbx SSPanel.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>MessageIcons</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>PickMode</name>
    <message>
        <source>%1 is a day off (%2). Please pick a working day.</source>
        <translation>%1 ist ein freier Tag (%2). Bitte wählen Sie einen Arbeitstag.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>The file is a symbolic link to nothing (%1).</source>
        <translation>Die Datei ist eine symbolische Verknüpfung ins Leere (%1).</translation>
    </message>
    <message>
        <source>The file is a symbolic link to something that is not a file.</source>
        <translation>Die Datei ist eine symbolische Verknüpfung auf etwas, das keine Datei ist.</translation>
    </message>
    <message>
        <source>The file is a symbolic link to a file of another user.</source>
        <translation>Die Datei ist eine symbolische Verknüpfung auf die Datei eines anderen Benutzers.</translation>
    </message>
    <message>
        <source>It is not a file.</source>
        <translation>Es ist keine Datei.</translation>
    </message>
    <message>
        <source>The file changed while it was read.</source>
        <translation>Die Datei wurde während des Lesens geändert.</translation>
    </message>
    <message>
        <source>The file is marked read-only.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The value cannot be stored in the file as it is.</source>
        <translation>Der Wert kann in dieser Form nicht in der Datei gespeichert werden.</translation>
    </message>
    <message>
        <source>The unreadable file could not be kept aside.</source>
        <translation>Die unlesbare Datei konnte nicht beiseitegelegt werden.</translation>
    </message>
    <message>
        <source>The file is %1.</source>
        <translation>Die Datei ist %1.</translation>
    </message>
</context>
<context>
    <name>RecordNavigator</name>
    <message>
        <source>First holiday</source>
        <translation>Erster Feiertag</translation>
    </message>
    <message>
        <source>Previous holiday</source>
        <translation>Vorheriger Feiertag</translation>
    </message>
    <message>
        <source>Next holiday</source>
        <translation>Nächster Feiertag</translation>
    </message>
    <message>
        <source>Last holiday</source>
        <translation>Letzter Feiertag</translation>
    </message>
</context>
<context>
    <name>ScheduleRules</name>
    <message>
        <source> No Records Selected</source>
        <translation> Keine Einträge ausgewählt</translation>
    </message>
    <message>
        <source> Enter Description and Date</source>
        <translation> Beschreibung und Datum eingeben</translation>
    </message>
    <message>
        <source>%1&apos;s Holidays</source>
        <extracomment>The Select menu&apos;s item for the holidays of one year.</extracomment>
        <translation>Feiertage %1</translation>
    </message>
    <message>
        <source>%1, %2&apos;s Holidays</source>
        <extracomment>The Select menu&apos;s item for the holidays of one month: the month&apos;s name, then the year.</extracomment>
        <translation>Feiertage %1 %2</translation>
    </message>
    <message>
        <source>A&amp;scending</source>
        <translation>&amp;Aufsteigend</translation>
    </message>
    <message>
        <source>De&amp;scending</source>
        <translation>&amp;Absteigend</translation>
    </message>
    <message>
        <source> No More Records</source>
        <translation> Keine weiteren Einträge</translation>
    </message>
    <message>
        <source>Edit Record</source>
        <translation>Eintrag bearbeiten</translation>
    </message>
    <message>
        <source>The holiday%1 is no longer in the table: another program has deleted it. The list is read again.</source>
        <extracomment>%1 is the record navigator&apos;s caption, which begins with a blank: &quot; Boxing Day, 1994&quot;.</extracomment>
        <translation>Der Feiertag%1 ist nicht mehr in der Tabelle: ein anderes Programm hat ihn gelöscht. Die Liste wird neu gelesen.</translation>
    </message>
    <message>
        <source>Another user has changed the holiday%1 since you read it.
Write your change over theirs? No keeps theirs.</source>
        <extracomment>%1 is the record navigator&apos;s caption, which begins with a blank: &quot; Boxing Day, 1994&quot;.</extracomment>
        <translation>Ein anderer Benutzer hat den Feiertag%1 geändert, seit Sie ihn gelesen haben.
Ihre Änderung über seine schreiben? Nein behält seine.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Could not update %1</source>
        <translation>%1 konnte nicht aktualisiert werden</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>No Path for Database, will end.</source>
        <translation>Kein Pfad für die Datenbank, das Programm endet.</translation>
    </message>
    <message>
        <source>Fix: %1</source>
        <translation>Bitte korrigieren: %1</translation>
    </message>
</context>
</TS>
