<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>About</name>
    <message>
        <source>Copyright %1</source>
        <extracomment>The notice line of the About box, with the year.</extracomment>
        <translation>Copyright %1</translation>
    </message>
    <message>
        <source>Online: %1</source>
        <translation>En ligne : %1</translation>
    </message>
    <message>
        <source>Fax %1</source>
        <translation>Télécopie %1</translation>
    </message>
    <message>
        <source>Telephone %1</source>
        <translation>Téléphone %1</translation>
    </message>
    <message>
        <source>%1, Version %2, %3</source>
        <extracomment>The About box&apos;s title: the program, its version and its release month.</extracomment>
        <translation>%1, version %2, %3</translation>
    </message>
    <message>
        <source>June 1994</source>
        <translation>juin 1994</translation>
    </message>
</context>
<context>
    <name>CalendarHolidays</name>
    <message>
        <source>The calendar goes on without holiday marks.</source>
        <translation>Le calendrier continue sans marquer les jours fériés.</translation>
    </message>
</context>
<context>
    <name>CalendarMenu</name>
    <message>
        <source>Wee&amp;k Numbers</source>
        <translation>Numéros de s&amp;emaine</translation>
    </message>
    <message>
        <source>Cente&amp;r</source>
        <translation>Ce&amp;ntrer</translation>
    </message>
    <message>
        <source>&amp;Reset Location</source>
        <translation>Position d&apos;&amp;origine</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;First Day</source>
        <translation>Premier jou&amp;r</translation>
    </message>
    <message>
        <source>&amp;Last Day</source>
        <translation>&amp;Dernier jour</translation>
    </message>
    <message>
        <source>Sho&amp;w Holidays</source>
        <translation>&amp;Montrer les jours fériés</translation>
    </message>
    <message>
        <source>&amp;Always On Top</source>
        <translation>&amp;Toujours au premier plan</translation>
    </message>
    <message>
        <source>&amp;Day</source>
        <translation>&amp;Jour</translation>
    </message>
    <message>
        <source>Left Arrow</source>
        <translation>Flèche gauche</translation>
    </message>
    <message>
        <source>&amp;Week</source>
        <translation>&amp;Semaine</translation>
    </message>
    <message>
        <source>Up Arrow</source>
        <translation>Flèche haut</translation>
    </message>
    <message>
        <source>&amp;Month</source>
        <translation>&amp;Mois</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Page bas</translation>
    </message>
    <message>
        <source>&amp;Year</source>
        <translation>&amp;Année</translation>
    </message>
    <message>
        <source>Shift-Page Down</source>
        <translation>Maj-Page bas</translation>
    </message>
    <message>
        <source>Right Arrow</source>
        <translation>Flèche droite</translation>
    </message>
    <message>
        <source>Down Arrow</source>
        <translation>Flèche bas</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Page haut</translation>
    </message>
    <message>
        <source>Shift-Page Up</source>
        <translation>Maj-Page haut</translation>
    </message>
    <message>
        <source>of &amp;Month</source>
        <translation>du &amp;mois</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>of &amp;Year</source>
        <translation>de l&apos;&amp;année</translation>
    </message>
    <message>
        <source>Shift-Home</source>
        <translation>Maj-Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Shift-End</source>
        <translation>Maj-Fin</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>Au&amp;jourd&apos;hui</translation>
    </message>
    <message>
        <source>&amp;Select Date...</source>
        <translation>&amp;Choisir une date...</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Holi&amp;day Schedule</source>
        <translation>Ca&amp;lendrier des jours fériés</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>&amp;À propos</translation>
    </message>
    <message>
        <source>&amp;Select a Date...</source>
        <translation>&amp;Choisir une date...</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Holi&amp;day Schedule...</source>
        <translation>Ca&amp;lendrier des jours fériés...</translation>
    </message>
    <message>
        <source>Week Starts on &amp;Monday</source>
        <translation>Semaine commençant le l&amp;undi</translation>
    </message>
</context>
<context>
    <name>CalendarWidgets</name>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Wk</source>
        <extracomment>The heading of the week numbers&apos; column, in a cell as narrow as a day&apos;s: two or three letters.</extracomment>
        <translation>S.</translation>
    </message>
    <message>
        <source>SuMoTuWeThFrSa</source>
        <extracomment>Two letters for each weekday, Sunday first; the grid&apos;s headings.</extracomment>
        <translation>DiLuMaMeJeVeSa</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Mois précédent</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mois suivant</translation>
    </message>
    <message>
        <source>Previous year</source>
        <translation>Année précédente</translation>
    </message>
    <message>
        <source>Next year</source>
        <translation>Année suivante</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>DatabaseStatus</name>
    <message>
        <source>The holiday database
%1
cannot be used: %2.</source>
        <translation>La base des jours fériés
%1
est inutilisable : %2.</translation>
    </message>
    <message>
        <source>Holiday Database</source>
        <translation>Base des jours fériés</translation>
    </message>
    <message>
        <source>the holiday is no longer in the table</source>
        <translation>le jour férié n&apos;est plus dans la table</translation>
    </message>
    <message>
        <source>the record source has no Counter</source>
        <translation>la source des données n&apos;a pas de champ Counter</translation>
    </message>
    <message>
        <source>there is no current holiday</source>
        <translation>aucun jour férié n&apos;est sélectionné</translation>
    </message>
    <message>
        <source>it has no table Holidays</source>
        <translation>elle n&apos;a pas de table Holidays</translation>
    </message>
    <message>
        <source>its table Holidays has no field %1</source>
        <translation>sa table Holidays n&apos;a pas de champ %1</translation>
    </message>
    <message>
        <source>it holds no table Holidays and cannot be written</source>
        <translation>elle n&apos;a pas de table Holidays et ne peut pas être modifiée</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>elle est endommagée</translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation>son dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is a folder, not a database file</source>
        <translation>c&apos;est un dossier, pas un fichier de base de données</translation>
    </message>
    <message>
        <source>it cannot be read (permission denied)</source>
        <translation>elle ne peut pas être lue (permission refusée)</translation>
    </message>
    <message>
        <source>it is missing and cannot be created</source>
        <translation>elle est absente et ne peut pas être créée</translation>
    </message>
    <message>
        <source>another program has kept it locked for more than %1 seconds</source>
        <translation>un autre programme la verrouille depuis plus de %1 secondes</translation>
    </message>
    <message>
        <source>it is not an SQLite database</source>
        <translation>ce n&apos;est pas une base de données SQLite</translation>
    </message>
    <message>
        <source>it cannot be opened (%1)</source>
        <translation>elle ne peut pas être ouverte (%1)</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>elle ne peut pas être lue (%1)</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>elle ne peut pas être modifiée</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>its connection string (Database Server in section Files of orvuser.ini) holds a password; passwords are not kept in the settings file: put it in ~/.pgpass, or name a service of pg_service.conf with service=NAME and keep the password in ~/.pgpass</source>
        <translation>sa chaîne de connexion (Database Server dans la section Files de orvuser.ini) contient un mot de passe ; les mots de passe ne sont pas gardés dans le fichier de réglages : mettez-le dans ~/.pgpass, ou nommez un service de pg_service.conf avec service=NOM et gardez le mot de passe dans ~/.pgpass</translation>
    </message>
    <message>
        <source>its connection string (Database Server in section Files of orvuser.ini) cannot be read: %1</source>
        <translation>sa chaîne de connexion (Database Server dans la section Files de orvuser.ini) est illisible : %1</translation>
    </message>
    <message>
        <source>on the PostgreSQL server </source>
        <translation>sur le serveur PostgreSQL </translation>
    </message>
    <message>
        <source>Qt SQL has no PostgreSQL driver here (libqt6sql6-psql)</source>
        <translation>Qt SQL n&apos;a pas de pilote PostgreSQL ici (libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>the connection to the server was lost</source>
        <translation>la connexion au serveur est perdue</translation>
    </message>
    <message>
        <source>the server cannot be reached (%1)</source>
        <translation>le serveur est injoignable (%1)</translation>
    </message>
    <message>
        <source>the server refused the login (%1)</source>
        <translation>le serveur a refusé la connexion (%1)</translation>
    </message>
    <message>
        <source>the server has no such database (%1)</source>
        <translation>le serveur n&apos;a pas cette base (%1)</translation>
    </message>
    <message>
        <source>another user has changed the holiday since it was read</source>
        <translation>un autre utilisateur a modifié le jour férié depuis sa lecture</translation>
    </message>
    <message>
        <source>the server&apos;s certificate cannot be checked (%1)</source>
        <translation>le certificat du serveur ne peut pas être vérifié (%1)</translation>
    </message>
    <message>
        <source>the database has no table Holidays yet: ask its administrator to run orvholidays server-setup</source>
        <translation>la base de données n&apos;a pas encore de table Holidays : demandez à son administrateur d&apos;exécuter orvholidays server-setup</translation>
    </message>
    <message>
        <source>the server does not allow it (%1)</source>
        <translation>le serveur ne le permet pas (%1)</translation>
    </message>
    <message>
        <source>another user holds it locked (%1)</source>
        <translation>un autre utilisateur la tient verrouillée (%1)</translation>
    </message>
    <message>
        <source>the server&apos;s disk is full</source>
        <translation>le disque du serveur est plein</translation>
    </message>
    <message>
        <source>write it as keywords (host=... dbname=...), not as an address</source>
        <translation>écrivez-la sous forme de mots-clés (host=... dbname=...), pas comme une adresse</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not of the form keyword=value</source>
        <translation>« %1 » n&apos;est pas de la forme mot-clé=valeur</translation>
    </message>
    <message>
        <source>the value of %1 lacks its closing quote</source>
        <translation>il manque le guillemet fermant à la valeur de %1</translation>
    </message>
    <message>
        <source>%1 has no value</source>
        <translation>%1 n&apos;a pas de valeur</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>elle est vide</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date</source>
        <translation>« %1 » n&apos;est pas une date</translation>
    </message>
    <message>
        <source>(unreadable connection string)</source>
        <translation>(chaîne de connexion illisible)</translation>
    </message>
    <message>
        <source>another program has removed it since it was read</source>
        <translation>un autre programme l&apos;a supprimée depuis sa lecture</translation>
    </message>
    <message>
        <source>another program has replaced it since it was read</source>
        <translation>un autre programme l&apos;a remplacée depuis sa lecture</translation>
    </message>
    <message>
        <source>its Holidays is not a table</source>
        <translation>son Holidays n&apos;est pas une table</translation>
    </message>
    <message>
        <source>the Counter of its table Holidays is not the integer primary key that numbers the rows</source>
        <translation>le champ Counter de sa table Holidays n&apos;est pas la clé primaire entière qui numérote les lignes</translation>
    </message>
    <message>
        <source>it is %1</source>
        <translation>c&apos;est %1</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>elle a été annulée</translation>
    </message>
</context>
<context>
    <name>DayTexts</name>
    <message>
        <source>week %1</source>
        <translation>semaine %1</translation>
    </message>
    <message>
        <source>%1 (day off)</source>
        <translation>%1 (chômé)</translation>
    </message>
    <message>
        <source>day off</source>
        <translation>chômé</translation>
    </message>
</context>
<context>
    <name>FileSafety</name>
    <message>
        <source>a symbolic link that belongs to another user</source>
        <translation>un lien symbolique qui appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>a symbolic link in a folder that other users can write</source>
        <translation>un lien symbolique dans un dossier où d&apos;autres utilisateurs peuvent écrire</translation>
    </message>
    <message>
        <source>a symbolic link to nothing</source>
        <translation>un lien symbolique vers rien</translation>
    </message>
    <message>
        <source>a symbolic link to something that is not a file</source>
        <translation>un lien symbolique vers quelque chose qui n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>a symbolic link to a file of another user</source>
        <translation>un lien symbolique vers le fichier d&apos;un autre utilisateur</translation>
    </message>
    <message>
        <source>a symbolic link in a loop or a chain of too many links</source>
        <translation>un lien symbolique dans une boucle ou une chaîne de liens trop longue</translation>
    </message>
    <message>
        <source>a symbolic link that cannot be read</source>
        <translation>un lien symbolique illisible</translation>
    </message>
    <message>
        <source>no program reads from the pipe</source>
        <translation>aucun programme ne lit le tube</translation>
    </message>
    <message>
        <source>another file took its place while it was opened</source>
        <translation>un autre fichier a pris sa place pendant son ouverture</translation>
    </message>
    <message>
        <source>it is %1</source>
        <translation>c&apos;est %1</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>only files, pipes and character devices are written to</source>
        <translation>seuls les fichiers, les tubes et les périphériques caractère sont écrits</translation>
    </message>
</context>
<context>
    <name>FormHolidayNew</name>
    <message>
        <source>Enter New Holiday</source>
        <translation>Saisir un nouveau jour férié</translation>
    </message>
    <message>
        <source>&amp;Description:</source>
        <translation>&amp;Description :</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source> Day Off</source>
        <translation> Chômé</translation>
    </message>
    <message>
        <source> Recurring</source>
        <translation> Récurrent</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
</context>
<context>
    <name>FormHolidays</name>
    <message>
        <source>Holidays</source>
        <translation>Jours fériés</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Fer&amp;mer</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Sort by</source>
        <translation>&amp;Trier par</translation>
    </message>
    <message>
        <source>Se&amp;lect</source>
        <translation>Sé&amp;lection</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Centrer</translation>
    </message>
    <message>
        <source>&amp;Factory Settings</source>
        <translation>Réglages d&apos;&amp;origine</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>&amp;Description</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>D&amp;ate</translation>
    </message>
    <message>
        <source>&amp;Month, Day</source>
        <translation>&amp;Mois, jour</translation>
    </message>
    <message>
        <source>Day &amp;Off</source>
        <translation>&amp;Jour chômé</translation>
    </message>
    <message>
        <source>&amp;Recurring</source>
        <translation>&amp;Récurrent</translation>
    </message>
    <message>
        <source>&amp;All Holidays</source>
        <translation>&amp;Tous les jours fériés</translation>
    </message>
    <message>
        <source>&amp;Days Off Only</source>
        <translation>&amp;Jours chômés seulement</translation>
    </message>
    <message>
        <source>Delete%1?</source>
        <translation>Supprimer%1 ?</translation>
    </message>
    <message>
        <source>Delete Record</source>
        <translation>Supprimer l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Do you want to add a new Holiday?</source>
        <translation>Voulez-vous ajouter un nouveau jour férié ?</translation>
    </message>
    <message>
        <source>Append a Record</source>
        <translation>Ajouter un enregistrement</translation>
    </message>
</context>
<context>
    <name>FormImportOptions</name>
    <message>
        <source>Import Holidays</source>
        <translation>Importer des jours fériés</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the first and the last year.</extracomment>
        <translation>à</translation>
    </message>
    <message>
        <source>Repeating events in the &amp;years:</source>
        <translation>Événements répétés dans les a&amp;nnées :</translation>
    </message>
    <message>
        <source>Holidays the file does not mark are &amp;days off</source>
        <translation>Les jours fériés que le fichier ne marque pas sont &amp;chômés</translation>
    </message>
</context>
<context>
    <name>FormPublicHolidays</name>
    <message>
        <source>Add Public Holidays</source>
        <translation>Ajouter les jours fériés officiels</translation>
    </message>
    <message>
        <source>&amp;Country:</source>
        <translation>&amp;Pays :</translation>
    </message>
    <message>
        <source>&amp;Region:</source>
        <translation>&amp;Région :</translation>
    </message>
    <message>
        <source>&amp;Years:</source>
        <translation>A&amp;nnées :</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>The whole country</source>
        <translation>Tout le pays</translation>
    </message>
    <message>
        <source>The first year comes after the last.</source>
        <translation>La première année vient après la dernière.</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the first and the last year.</extracomment>
        <translation>à</translation>
    </message>
    <message>
        <source>From %1, holidays of the years %2 to %3.</source>
        <translation>Depuis %1, jours fériés des années %2 à %3.</translation>
    </message>
    <message>
        <source>Bank holidays</source>
        <translation>Jours fériés bancaires</translation>
    </message>
    <message>
        <source>Optional holidays</source>
        <translation>Jours fériés facultatifs</translation>
    </message>
    <message>
        <source>School holidays</source>
        <translation>Congés scolaires</translation>
    </message>
    <message>
        <source>Observances</source>
        <translation>Journées de commémoration</translation>
    </message>
    <message>
        <source>Not days off:</source>
        <translation>Jours non chômés :</translation>
    </message>
    <message numerus="yes">
        <source>All %n public holiday(s) of %1 are there already.</source>
        <translation>
            <numerusform>Le %n jour férié de %1 est déjà présent.</numerusform>
            <numerusform>Les %n jours fériés de %1 sont déjà présents.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n public holiday(s) of %1 will be added%2.</source>
        <translation>
            <numerusform>%n jour férié de %1 sera ajouté%2.</numerusform>
            <numerusform>%n jours fériés de %1 seront ajoutés%2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n are there already)</source>
        <translation>
            <numerusform> (%n est déjà présent)</numerusform>
            <numerusform> (%n sont déjà présents)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FormSelectDate</name>
    <message>
        <source>Select a Date</source>
        <translation>Choisir une date</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>FormTestCalendar</name>
    <message>
        <source>EXIT</source>
        <extracomment>The word on the Exit button&apos;s red sign, in capitals; a short word fits best.</extracomment>
        <translation>FIN</translation>
    </message>
    <message>
        <source>Test Calendar</source>
        <translation>Test du calendrier</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Date :</translation>
    </message>
    <message>
        <source>Calendar Status:</source>
        <translation>État du calendrier :</translation>
    </message>
    <message>
        <source>Messages:</source>
        <translation>Messages :</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lier</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Link Date Field</source>
        <translation>Liaison du champ date</translation>
    </message>
    <message>
        <source>Link Status Field</source>
        <translation>Liaison du champ état</translation>
    </message>
    <message>
        <source>Link Established</source>
        <translation>Liaison établie</translation>
    </message>
    <message>
        <source>Establish DDE Link</source>
        <translation>Établissement de la liaison DDE</translation>
    </message>
    <message>
        <source>Shell to %1</source>
        <translation>Lancement de %1</translation>
    </message>
    <message>
        <source>Could Not Start Calendar, file: %1</source>
        <translation>Impossible de lancer le calendrier, fichier : %1</translation>
    </message>
    <message>
        <source>Link Failed - %1</source>
        <translation>Échec de la liaison - %1</translation>
    </message>
    <message>
        <source>Link Failed</source>
        <translation>Échec de la liaison</translation>
    </message>
    <message>
        <source>Link terminated at %1</source>
        <translation>Liaison terminée à %1</translation>
    </message>
</context>
<context>
    <name>GridDelegate</name>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>HelpBook</name>
    <message>
        <source>The help file %1 could not be opened: %2.</source>
        <translation>Le fichier d&apos;aide %1 n&apos;a pas pu être ouvert : %2.</translation>
    </message>
    <message>
        <source>The help file %1 is damaged (line %2: %3).</source>
        <translation>Le fichier d&apos;aide %1 est endommagé (ligne %2 : %3).</translation>
    </message>
    <message>
        <source>The help file %1 holds no help pages.</source>
        <translation>Le fichier d&apos;aide %1 ne contient aucune page d&apos;aide.</translation>
    </message>
</context>
<context>
    <name>HelpBrowser</name>
    <message>
        <source>&lt;h1&gt;Help is not available&lt;/h1&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;The help file is called OrvClndr.Hlp and belongs beside the programs (in share/orvan of an installed copy). Reinstalling Orvan Calendar puts it back.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;L&apos;aide n&apos;est pas disponible&lt;/h1&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;Le fichier d&apos;aide s&apos;appelle OrvClndr.Hlp et se trouve à côté des programmes (dans share/orvan d&apos;une copie installée). Réinstaller Orvan Calendar le remet en place.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h1&gt;No help for this window&lt;/h1&gt;&lt;p&gt;The help file has no page for context %1. The &lt;a href=&quot;#%2&quot;&gt;contents&lt;/a&gt; list every page there is.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Pas d&apos;aide pour cette fenêtre&lt;/h1&gt;&lt;p&gt;Le fichier d&apos;aide n&apos;a pas de page pour le contexte %1. Le &lt;a href=&quot;#%2&quot;&gt;sommaire&lt;/a&gt; liste toutes les pages disponibles.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Across the help text</source>
        <translation>Parcourir le texte d&apos;aide en largeur</translation>
    </message>
    <message>
        <source>Up and down in the help text</source>
        <translation>Monter et descendre dans le texte d&apos;aide</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Texte d&apos;aide</translation>
    </message>
    <message>
        <source>Orvan Calendar Help</source>
        <translation>Aide d&apos;Orvan Calendar</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation>Précédent (Alt+Gauche)</translation>
    </message>
    <message>
        <source>&amp;Forward &gt;</source>
        <translation>&amp;Suivant &gt;</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>Suivant (Alt+Droite)</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>S&amp;ommaire</translation>
    </message>
    <message>
        <source>Contents (Alt+Home)</source>
        <translation>Sommaire (Alt+Début)</translation>
    </message>
    <message>
        <source>Find in page (Ctrl+F)</source>
        <translation>Rechercher dans la page (Ctrl+F)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédente</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Occurrence précédente (Maj+F3)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Occurrence suivante (F3)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
</context>
<context>
    <name>HolidayTableModel</name>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Day Off</source>
        <translation>Chômé</translation>
    </message>
    <message>
        <source>Recurring</source>
        <translation>Récurrent</translation>
    </message>
    <message>
        <source>MM-DD</source>
        <translation>MM-JJ</translation>
    </message>
</context>
<context>
    <name>ImportProgress</name>
    <message>
        <source>Waiting for another program that is writing to the holiday database...</source>
        <translation>En attente d&apos;un autre programme qui écrit dans la base des jours fériés...</translation>
    </message>
</context>
<context>
    <name>Interchange</name>
    <message>
        <source>the record has %1 fields where the header has %2</source>
        <translation>l&apos;enregistrement a %1 champs là où l&apos;en-tête en a %2</translation>
    </message>
    <message>
        <source>%1 is Yes or No, not &quot;%2&quot;</source>
        <translation>%1 vaut Yes ou No, pas « %2 »</translation>
    </message>
    <message>
        <source>the line is not UTF-8 text</source>
        <translation>la ligne n&apos;est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the line cannot be read as CSV (%1)</source>
        <translation>la ligne ne peut pas être lue comme du CSV (%1)</translation>
    </message>
    <message>
        <source>a quoted field is never closed</source>
        <translation>un champ entre guillemets n&apos;est jamais fermé</translation>
    </message>
    <message>
        <source>it is empty: the first line names the columns: %1</source>
        <translation>il est vide : la première ligne nomme les colonnes : %1</translation>
    </message>
    <message>
        <source>the description holds a control character (U+%1)</source>
        <translation>la description contient un caractère de contrôle (U+%1)</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <extracomment>%1 the file, %2 the line, %3 what is wrong there.</extracomment>
        <translation>%1, ligne %2 : %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>BEGIN:%1 is never ended</source>
        <translation>BEGIN:%1 n&apos;est jamais terminé</translation>
    </message>
    <message>
        <source>END:%1 without BEGIN:%1</source>
        <translation>END:%1 sans BEGIN:%1</translation>
    </message>
    <message>
        <source>END:%1 where END:%2 is due</source>
        <translation>END:%1 là où END:%2 est attendu</translation>
    </message>
    <message>
        <source>&quot;%1&quot; stands outside BEGIN:VCALENDAR and END:VCALENDAR</source>
        <translation>« %1 » se trouve hors de BEGIN:VCALENDAR et END:VCALENDAR</translation>
    </message>
    <message>
        <source>it holds no iCalendar data (BEGIN:VCALENDAR)</source>
        <translation>il ne contient aucune donnée iCalendar (BEGIN:VCALENDAR)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as an iCalendar line</source>
        <translation>« %1 » ne peut pas être lu comme une ligne iCalendar</translation>
    </message>
    <message>
        <source>the end is not a date the calendar can show</source>
        <translation>la fin n&apos;est pas une date que le calendrier peut afficher</translation>
    </message>
    <message>
        <source>the event lasts more than a year</source>
        <translation>l&apos;événement dure plus d&apos;un an</translation>
    </message>
    <message>
        <source>the rule cannot be followed</source>
        <translation>la règle ne peut pas être suivie</translation>
    </message>
    <message>
        <source>the rule gives too many dates</source>
        <translation>la règle donne trop de dates</translation>
    </message>
    <message>
        <source>a date of RDATE is not one the calendar can show</source>
        <translation>une date de RDATE n&apos;est pas une date que le calendrier peut afficher</translation>
    </message>
    <message>
        <source>the event has no start (DTSTART)</source>
        <translation>l&apos;événement n&apos;a pas de début (DTSTART)</translation>
    </message>
    <message>
        <source>the start is not a date the calendar can show</source>
        <translation>le début n&apos;est pas une date que le calendrier peut afficher</translation>
    </message>
    <message>
        <source>%1 is TRUE or FALSE</source>
        <translation>%1 vaut TRUE ou FALSE</translation>
    </message>
    <message>
        <source>the rule cannot be read</source>
        <translation>la règle est illisible</translation>
    </message>
    <message>
        <source>the public holidays file %1 cannot be read (%2)</source>
        <translation>le fichier des jours fériés officiels %1 ne peut pas être lu (%2)</translation>
    </message>
    <message>
        <source>the public holidays file %1 is not one of ours: %2</source>
        <translation>le fichier des jours fériés officiels %1 ne vient pas de nous : %2</translation>
    </message>
    <message>
        <source>a line names no code</source>
        <translation>une ligne ne donne aucun code</translation>
    </message>
    <message>
        <source>a region comes before any country</source>
        <translation>une région vient avant le premier pays</translation>
    </message>
    <message>
        <source>it is of another version</source>
        <translation>il est d&apos;une autre version</translation>
    </message>
    <message>
        <source>its first lines do not say what it is</source>
        <translation>ses premières lignes ne disent pas ce qu&apos;il est</translation>
    </message>
    <message>
        <source>there are no public holidays for &quot;%1&quot;</source>
        <translation>il n&apos;y a pas de jours fériés officiels pour « %1 »</translation>
    </message>
    <message>
        <source>%1 has no regions</source>
        <translation>%1 n&apos;a pas de régions</translation>
    </message>
    <message>
        <source>%1 has no region &quot;%2&quot; (its regions: %3)</source>
        <translation>%1 n&apos;a pas de région « %2 » (ses régions : %3)</translation>
    </message>
    <message>
        <source>the public holidays are known for the years %1 to %2</source>
        <translation>les jours fériés officiels sont connus pour les années %1 à %2</translation>
    </message>
    <message>
        <source>a holiday comes before any country</source>
        <translation>un jour férié précède tout pays</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a kind of holiday (%2)</source>
        <translation>« %1 » n’est pas un type de jour férié (%2)</translation>
    </message>
    <message>
        <source>the first line names the column %1 twice</source>
        <translation>la première ligne nomme deux fois la colonne %1</translation>
    </message>
    <message>
        <source>the first line names the columns, separated by commas, semicolons or tabs: %1</source>
        <translation>la première ligne nomme les colonnes, séparées par des virgules, des points-virgules ou des tabulations : %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date (write dates as %2 or %3)</source>
        <extracomment>%1 the text, %2 and %3 the same date in two forms.</extracomment>
        <translation>« %1 » n&apos;est pas une date (écrivez les dates sous la forme %2 ou %3)</translation>
    </message>
    <message>
        <source>%1 is outside the years %2 to %3 the calendar shows</source>
        <extracomment>%1 a date as 0001-01-01, %2 and %3 the first and last year.</extracomment>
        <translation>%1 est hors des années %2 à %3 que le calendrier affiche</translation>
    </message>
    <message>
        <source>it is larger than %1 MB, the most an import reads</source>
        <translation>il dépasse %1 Mo, le plus qu&apos;une importation lit</translation>
    </message>
    <message>
        <source>the event cannot be read as iCalendar (%1)</source>
        <translation>l&apos;événement ne peut pas être lu comme iCalendar (%1)</translation>
    </message>
    <message>
        <source>the line is longer than %1 MB</source>
        <translation>la ligne dépasse %1 Mo</translation>
    </message>
    <message>
        <source>the event cannot be read as iCalendar</source>
        <translation>l&apos;événement ne peut pas être lu comme iCalendar</translation>
    </message>
    <message>
        <source>the line holds a NUL byte: this is no text file</source>
        <translation>la ligne contient un octet NUL : ce n&apos;est pas un fichier texte</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>elle a été annulée</translation>
    </message>
</context>
<context>
    <name>InterchangeMenu</name>
    <message>
        <source>Holiday files (*.ics *.csv);;iCalendar (*.ics);;CSV (*.csv)</source>
        <translation>Fichiers de jours fériés (*.ics *.csv);;iCalendar (*.ics);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export Holidays</source>
        <translation>Exporter les jours fériés</translation>
    </message>
    <message>
        <source>Import Holidays</source>
        <translation>Importer des jours fériés</translation>
    </message>
    <message>
        <source>Add &amp;Public Holidays...</source>
        <translation>Ajouter les jours fériés &amp;officiels...</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importer...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exporter...</translation>
    </message>
    <message>
        <source>The public holidays are not available: %1.</source>
        <translation>Les jours fériés officiels ne sont pas disponibles : %1.</translation>
    </message>
    <message>
        <source>Add Public Holidays</source>
        <translation>Ajouter les jours fériés officiels</translation>
    </message>
    <message>
        <source>%1 is neither an iCalendar (.ics) nor a CSV (.csv) file.</source>
        <translation>%1 n&apos;est ni un fichier iCalendar (.ics) ni un fichier CSV (.csv).</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 ne peut pas être lu : %2.</translation>
    </message>
    <message>
        <source>Nothing was imported:
%1</source>
        <translation>Rien n&apos;a été importé :
%1</translation>
    </message>
    <message>
        <source>Name the file .ics for iCalendar or .csv for CSV.</source>
        <translation>Nommez le fichier .ics pour iCalendar ou .csv pour CSV.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>%1 ne peut pas être écrit : %2.</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Lecture de %1...</translation>
    </message>
    <message>
        <source>Adding %1 holidays...</source>
        <translation>Ajout de %1 jours fériés...</translation>
    </message>
    <message numerus="yes">
        <source>Found %n holiday(s) in %1.</source>
        <translation>
            <numerusform>%n jour férié trouvé dans %1.</numerusform>
            <numerusform>%n jours fériés trouvés dans %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n record(s)</source>
        <translation>
            <numerusform>%n enregistrement</numerusform>
            <numerusform>%n enregistrements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n day(s) in %1.</source>
        <translation>
            <numerusform>%n jour trouvé dans %1.</numerusform>
            <numerusform>%n jours trouvés dans %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s)</source>
        <translation>
            <numerusform>%n événement</numerusform>
            <numerusform>%n événements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled event(s)</source>
        <translation>
            <numerusform>%n événement annulé</numerusform>
            <numerusform>%n événements annulés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n to-do(s) or other item(s)</source>
        <translation>
            <numerusform>%n tâche ou autre élément</numerusform>
            <numerusform>%n tâches ou autres éléments</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n date(s) outside %1 to %2</source>
        <translation>
            <numerusform>%n date hors de %1 à %2</numerusform>
            <numerusform>%n dates hors de %1 à %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n instance(s) moved by another event</source>
        <translation>
            <numerusform>%n occurrence déplacée par un autre événement</numerusform>
            <numerusform>%n occurrences déplacées par un autre événement</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <extracomment>%1 a list of what was left out.</extracomment>
        <translation>Laissés de côté : %1.</translation>
    </message>
    <message numerus="yes">
        <source>%1 has rules that repeat more often than every year, such as a weekly meeting: %n day(s) in these years. Add them too?</source>
        <translation>
            <numerusform>%1 a des règles qui se répètent plus souvent qu&apos;une fois par an, comme une réunion hebdomadaire : %n jour dans ces années. L&apos;ajouter aussi ?</numerusform>
            <numerusform>%1 a des règles qui se répètent plus souvent qu&apos;une fois par an, comme une réunion hebdomadaire : %n jours dans ces années. Les ajouter aussi ?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>All %n holiday(s) of %1 are there already.</source>
        <translation>
            <numerusform>Le %n jour férié de %1 est déjà présent.</numerusform>
            <numerusform>Les %n jours fériés de %1 sont déjà présents.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add %n holiday(s) from %1?</source>
        <translation>
            <numerusform>Ajouter %n jour férié de %1 ?</numerusform>
            <numerusform>Ajouter %n jours fériés de %1 ?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n are there already.)</source>
        <translation>
            <numerusform> (%n est déjà présent.)</numerusform>
            <numerusform> (%n sont déjà présents.)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n holiday(s) to %1.</source>
        <translation>
            <numerusform>%n jour férié exporté vers %1.</numerusform>
            <numerusform>%n jours fériés exportés vers %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
%n holiday(s) without a date are not in it: iCalendar has no events without a date.</source>
        <translation>
            <numerusform>
%n jour férié sans date n&apos;y figure pas : iCalendar n&apos;a pas d&apos;événement sans date.</numerusform>
            <numerusform>
%n jours fériés sans date n&apos;y figurent pas : iCalendar n&apos;a pas d&apos;événement sans date.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is no file</source>
        <translation>ce n&apos;est pas un fichier</translation>
    </message>
</context>
<context>
    <name>LinkErrors</name>
    <message>
        <source>No program answered the conversation request</source>
        <translation>Aucun programme n&apos;a répondu à la demande de conversation</translation>
    </message>
    <message>
        <source>No conversation open</source>
        <translation>Aucune conversation ouverte</translation>
    </message>
    <message>
        <source>The linked program refused the operation</source>
        <translation>Le programme lié a refusé l&apos;opération</translation>
    </message>
</context>
<context>
    <name>Message3D</name>
    <message>
        <source>Can&apos;t display entire Message - Will use a non-3D Font</source>
        <translation>Impossible d&apos;afficher tout le message - une police sans effet 3D sera utilisée</translation>
    </message>
    <message>
        <source>The %1 character Message is too long to display using a 3D Font by %2 characters, and would be truncated by %3 characters.  This a ThreeD.Vbx SSPanel restriction.</source>
        <extracomment>%1 the message&apos;s length, %2 the characters over the limit, %3 the characters kept.</extracomment>
        <translation>Le message de %1 caractères dépasse de %2 caractères la longueur possible avec une police 3D et serait tronqué à %3 caractères.  C&apos;est une limite de ThreeD.Vbx SSPanel.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>A&amp;bandonner</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignorer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>MessageIcons</name>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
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
        <translation>Le %1 est un jour chômé (%2). Veuillez choisir un jour ouvré.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>The file is a symbolic link to nothing (%1).</source>
        <translation>Le fichier est un lien symbolique vers rien (%1).</translation>
    </message>
    <message>
        <source>The file is a symbolic link to something that is not a file.</source>
        <translation>Le fichier est un lien symbolique vers quelque chose qui n&apos;est pas un fichier.</translation>
    </message>
    <message>
        <source>The file is a symbolic link to a file of another user.</source>
        <translation>Le fichier est un lien symbolique vers le fichier d&apos;un autre utilisateur.</translation>
    </message>
    <message>
        <source>It is not a file.</source>
        <translation>Ce n&apos;est pas un fichier.</translation>
    </message>
    <message>
        <source>The file changed while it was read.</source>
        <translation>Le fichier a changé pendant sa lecture.</translation>
    </message>
    <message>
        <source>The file is marked read-only.</source>
        <translation>Le fichier est en lecture seule.</translation>
    </message>
    <message>
        <source>The value cannot be stored in the file as it is.</source>
        <translation>La valeur ne peut pas être enregistrée telle quelle dans le fichier.</translation>
    </message>
    <message>
        <source>The unreadable file could not be kept aside.</source>
        <translation>Le fichier illisible n&apos;a pas pu être mis de côté.</translation>
    </message>
    <message>
        <source>The file is %1.</source>
        <translation>Le fichier est %1.</translation>
    </message>
</context>
<context>
    <name>RecordNavigator</name>
    <message>
        <source>First holiday</source>
        <translation>Premier jour férié</translation>
    </message>
    <message>
        <source>Previous holiday</source>
        <translation>Jour férié précédent</translation>
    </message>
    <message>
        <source>Next holiday</source>
        <translation>Jour férié suivant</translation>
    </message>
    <message>
        <source>Last holiday</source>
        <translation>Dernier jour férié</translation>
    </message>
</context>
<context>
    <name>ScheduleRules</name>
    <message>
        <source> No Records Selected</source>
        <translation> Aucun enregistrement sélectionné</translation>
    </message>
    <message>
        <source> Enter Description and Date</source>
        <translation> Saisissez la description et la date</translation>
    </message>
    <message>
        <source>%1&apos;s Holidays</source>
        <extracomment>The Select menu&apos;s item for the holidays of one year.</extracomment>
        <translation>Jours fériés %1</translation>
    </message>
    <message>
        <source>%1, %2&apos;s Holidays</source>
        <extracomment>The Select menu&apos;s item for the holidays of one month: the month&apos;s name, then the year.</extracomment>
        <translation>Jours fériés : %1 %2</translation>
    </message>
    <message>
        <source>A&amp;scending</source>
        <translation>&amp;Croissant</translation>
    </message>
    <message>
        <source>De&amp;scending</source>
        <translation>Dé&amp;croissant</translation>
    </message>
    <message>
        <source> No More Records</source>
        <translation> Plus d&apos;enregistrements</translation>
    </message>
    <message>
        <source>Edit Record</source>
        <translation>Modifier l&apos;enregistrement</translation>
    </message>
    <message>
        <source>The holiday%1 is no longer in the table: another program has deleted it. The list is read again.</source>
        <extracomment>%1 is the record navigator&apos;s caption, which begins with a blank: &quot; Boxing Day, 1994&quot;.</extracomment>
        <translation>Le jour férié%1 n&apos;est plus dans la table : un autre programme l&apos;a supprimé. La liste est relue.</translation>
    </message>
    <message>
        <source>Another user has changed the holiday%1 since you read it.
Write your change over theirs? No keeps theirs.</source>
        <extracomment>%1 is the record navigator&apos;s caption, which begins with a blank: &quot; Boxing Day, 1994&quot;.</extracomment>
        <translation>Un autre utilisateur a modifié le jour férié%1 depuis que vous l&apos;avez lu.
Écrire votre modification par-dessus la sienne ? Non garde la sienne.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Could not update %1</source>
        <translation>Impossible de mettre à jour %1</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>No Path for Database, will end.</source>
        <translation>Aucun chemin pour la base de données, fin du programme.</translation>
    </message>
    <message>
        <source>Fix: %1</source>
        <translation>À corriger : %1</translation>
    </message>
</context>
</TS>
