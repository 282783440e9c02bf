<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>varnu</name>
    <message>
        <source>Programm wird geladen</source>
        <translation>Loading the program</translation>
    </message>
    <message>
        <source>Moment bitte ...</source>
        <translation>Please wait ...</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Varnu-32</source>
        <translation>Varnu-32</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>neuer Eintrag</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>Grafik Laden</source>
        <translation>Load drawing</translation>
    </message>
    <message>
        <source>Grafik Speichern</source>
        <translation>Save drawing</translation>
    </message>
    <message>
        <source>Grafik speichern als..</source>
        <translation>Save drawing as..</translation>
    </message>
    <message>
        <source>Grafik als Makro Speichern</source>
        <translation>Save drawing as macro</translation>
    </message>
    <message>
        <source>übertragen</source>
        <translation>Transmit</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Fenster bei Zoom anpassen</source>
        <translation>Fit window when zooming</translation>
    </message>
    <message>
        <source>Zeichnung sofort senden</source>
        <translation>Send drawing immediately</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Systemsprache</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>Englisch</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Handbuch</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Über...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Werkzeuge</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Terminal zurücksetzen</source>
        <translation>Reset terminal</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Bild als Bitmap ins EEPROM speichern</source>
        <translation>Store picture as bitmap in EEPROM</translation>
    </message>
    <message>
        <source>Befehlstext der Zeichnung speichern</source>
        <translation>Save command text of the drawing</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Zeichnung laden</source>
        <translation>Load drawing</translation>
    </message>
    <message>
        <source>Zeichnung speichern</source>
        <translation>Save drawing</translation>
    </message>
    <message>
        <source>drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>an Display senden</source>
        <translation>Send to display</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>als Makro speichern</source>
        <translation>Save as macro</translation>
    </message>
    <message>
        <source>löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Zeichnung wird gesendet</source>
        <translation>Drawing is being sent</translation>
    </message>
    <message>
        <source>erster Datensatz</source>
        <translation>First record</translation>
    </message>
    <message>
        <source>vorheriger Datensatz</source>
        <translation>Previous record</translation>
    </message>
    <message>
        <source>nächster Datensatz</source>
        <translation>Next record</translation>
    </message>
    <message>
        <source>letzter Datensatz</source>
        <translation>Last record</translation>
    </message>
    <message>
        <source>Busbetrieb</source>
        <translation>Bus operation</translation>
    </message>
    <message>
        <source>Einstellung</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Anzahl Bits</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Stop-Bits</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Handshake</source>
        <translation>Handshake</translation>
    </message>
    <message>
        <source>Puffer</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>Anschluß</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Erste Schnittstelle</source>
        <translation>First interface</translation>
    </message>
    <message>
        <source>(Baudrate)</source>
        <translation>(Baud rate)</translation>
    </message>
    <message>
        <source>(Anzahl Bits)</source>
        <translation>(Data bits)</translation>
    </message>
    <message>
        <source>(Stop-Bits)</source>
        <translation>(Stop bits)</translation>
    </message>
    <message>
        <source>(Parity)</source>
        <translation>(Parity)</translation>
    </message>
    <message>
        <source>(Handshake)</source>
        <translation>(Handshake)</translation>
    </message>
    <message>
        <source>(Puffer)</source>
        <translation>(Buffer)</translation>
    </message>
    <message>
        <source>(Anschluß)</source>
        <translation>(Port)</translation>
    </message>
    <message>
        <source>(Betriebsart)</source>
        <translation>(Mode)</translation>
    </message>
    <message>
        <source>Schnittstelle setzen</source>
        <translation>Set interface</translation>
    </message>
    <message>
        <source>Standard - Werte</source>
        <translation>Default values</translation>
    </message>
    <message>
        <source>Zweite Schnittstelle</source>
        <translation>Second interface</translation>
    </message>
    <message>
        <source>Betriebsart zweite Schnittstelle :</source>
        <translation>Mode of the second interface :</translation>
    </message>
    <message>
        <source>senden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>senden auf zweiter Schnittstelle (Trennzeichen nicht vergessen)</source>
        <translation>Send on the second interface (do not forget the separator)</translation>
    </message>
    <message>
        <source>von zweiter Schnittstelle empfangen:</source>
        <translation>Received from the second interface:</translation>
    </message>
    <message>
        <source>Profil :</source>
        <translation>Profile :</translation>
    </message>
    <message>
        <source>(Nr)</source>
        <translation>(No.)</translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>blinkend an Text-Cursor-Position</source>
        <translation>blinking at text cursor position</translation>
    </message>
    <message>
        <source>stehend an Text-Cursor-Position</source>
        <translation>steady at text cursor position</translation>
    </message>
    <message>
        <source>blinkendes Fadenkreuz an Grafik-Position</source>
        <translation>blinking crosshair at graphics position</translation>
    </message>
    <message>
        <source>stehendes Fadenkreuz an Grafik-Position</source>
        <translation>steady crosshair at graphics position</translation>
    </message>
    <message>
        <source>blinkender Textcursor an Grafik-Position</source>
        <translation>blinking text cursor at graphics position</translation>
    </message>
    <message>
        <source>stehender Textcursor an Grafik-Position</source>
        <translation>steady text cursor at graphics position</translation>
    </message>
    <message>
        <source>Unterstrich</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>X-Pos</source>
        <translation>X pos</translation>
    </message>
    <message>
        <source>Y-Pos</source>
        <translation>Y pos</translation>
    </message>
    <message>
        <source>Einstellung lesen</source>
        <translation>Read setting</translation>
    </message>
    <message>
        <source>Einstellung setzen</source>
        <translation>Apply setting</translation>
    </message>
    <message>
        <source>Cursor Home</source>
        <translation>Cursor home</translation>
    </message>
    <message>
        <source>Schrift</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Typeface</translation>
    </message>
    <message>
        <source>8 x 8</source>
        <translation>8 x 8</translation>
    </message>
    <message>
        <source>8 x 10</source>
        <translation>8 x 10</translation>
    </message>
    <message>
        <source>8 x 14</source>
        <translation>8 x 14</translation>
    </message>
    <message>
        <source>8 x 16</source>
        <translation>8 x 16</translation>
    </message>
    <message>
        <source>4 x 6 Mini Zahlen</source>
        <translation>4 x 6 mini digits</translation>
    </message>
    <message>
        <source>8 x 8 fett</source>
        <translation>8 x 8 bold</translation>
    </message>
    <message>
        <source>8 x 10 fett</source>
        <translation>8 x 10 bold</translation>
    </message>
    <message>
        <source>8 x 14 fett</source>
        <translation>8 x 14 bold</translation>
    </message>
    <message>
        <source>8 x 16 fett</source>
        <translation>8 x 16 bold</translation>
    </message>
    <message>
        <source>16 x 32 Maxi Zahlen</source>
        <translation>16 x 32 maxi digits</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Unterstrichen</source>
        <translation>Underlined</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Fett+Unterstrichen</source>
        <translation>Bold+underlined</translation>
    </message>
    <message>
        <source>Invers</source>
        <translation>Inverse</translation>
    </message>
    <message>
        <source>Unterstr.+Invers</source>
        <translation>Underl.+inverse</translation>
    </message>
    <message>
        <source>Fett+Invers</source>
        <translation>Bold+inverse</translation>
    </message>
    <message>
        <source>Fett+Untersr.+Invers</source>
        <translation>Bold+underl.+inverse</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Invertieren</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Setzen</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Zoom X</source>
        <translation>Zoom X</translation>
    </message>
    <message>
        <source>Zoom Y</source>
        <translation>Zoom Y</translation>
    </message>
    <message>
        <source>EEprom</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>Konfiguration speichern</source>
        <translation>Save configuration</translation>
    </message>
    <message>
        <source>Konfiguration löschen</source>
        <translation>Clear configuration</translation>
    </message>
    <message>
        <source>freier Speicher</source>
        <translation>Free memory</translation>
    </message>
    <message>
        <source>Gesamtspeicher</source>
        <translation>Total memory</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Programm-Update</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>Flash 512</source>
        <translation>Flash 512</translation>
    </message>
    <message>
        <source>(Bytes)</source>
        <translation>(bytes)</translation>
    </message>
    <message>
        <source>EEprom löschen</source>
        <translation>Clear EEPROM</translation>
    </message>
    <message>
        <source>Speicher löschen</source>
        <translation>Clear memory</translation>
    </message>
    <message>
        <source>nicht verfügbar</source>
        <translation>not available</translation>
    </message>
    <message>
        <source>Senden fehlgeschlagen</source>
        <translation>Sending failed</translation>
    </message>
    <message>
        <source>aktuelle Konfiguration gleich speichern ?</source>
        <translation>Save the current configuration now ?</translation>
    </message>
    <message>
        <source>kein ACK nach löschen</source>
        <translation>no ACK after clearing</translation>
    </message>
    <message>
        <source>Sind Sie sicher ?</source>
        <translation>Are you sure ?</translation>
    </message>
    <message>
        <source>Ausgangsport P0</source>
        <translation>Output port P0</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>Dezimal</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>setzen</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Eingangsport P1</source>
        <translation>Input port P1</translation>
    </message>
    <message>
        <source>lesen</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Adresse setzen</source>
        <translation>Set address</translation>
    </message>
    <message>
        <source>Adresse lesen</source>
        <translation>Read address</translation>
    </message>
    <message>
        <source>Festtextmode </source>
        <translation>Fixed text mode </translation>
    </message>
    <message>
        <source>Festtextmode</source>
        <translation>Fixed text mode</translation>
    </message>
    <message>
        <source>jetzt</source>
        <translation>now</translation>
    </message>
    <message>
        <source>künftig</source>
        <translation>from now on</translation>
    </message>
    <message>
        <source>ein</source>
        <translation>on</translation>
    </message>
    <message>
        <source>Touchscreen kalibrieren</source>
        <translation>Calibrate touch screen</translation>
    </message>
    <message>
        <source>Datei übertragen</source>
        <translation>Transfer file</translation>
    </message>
    <message>
        <source>Echtzeituhr</source>
        <translation>Real-time clock</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Umkodiertabelle</source>
        <translation>Recoding table</translation>
    </message>
    <message>
        <source>Tastatur-Tabelle :</source>
        <translation>Keyboard table :</translation>
    </message>
    <message>
        <source>AT-Tastatur</source>
        <translation>AT keyboard</translation>
    </message>
    <message>
        <source>Matrix-Tastatur</source>
        <translation>Matrix keyboard</translation>
    </message>
    <message>
        <source>Klartext</source>
        <translation>Plain text</translation>
    </message>
    <message>
        <source>Taste</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>ASCII-Code</source>
        <translation>ASCII code</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Nr im Display</source>
        <translation>No. in display</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>all</translation>
    </message>
    <message>
        <source>keins</source>
        <translation>none</translation>
    </message>
    <message>
        <source>keines</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Makro</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source> Makro </source>
        <translation> Macro </translation>
    </message>
    <message>
        <source>'ESC' einfügen</source>
        <translation>Insert 'ESC'</translation>
    </message>
    <message>
        <source>aktualisieren</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>auch in Terminal</source>
        <translation>in the terminal too</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>von Nr</source>
        <translation>from no.</translation>
    </message>
    <message>
        <source>bis Nr</source>
        <translation>to no.</translation>
    </message>
    <message>
        <source>Speichern unter Bezeichnung:</source>
        <translation>Save under the name:</translation>
    </message>
    <message>
        <source>+ Typ + lfdNr</source>
        <translation>+ type + serial no.</translation>
    </message>
    <message>
        <source>Makros lesen   und speichern</source>
        <translation>Read macros   and save them</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Makros</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>Umkodiertabellen Matrix</source>
        <translation>Matrix recoding tables</translation>
    </message>
    <message>
        <source>Umkodiertabellen AT</source>
        <translation>AT recoding tables</translation>
    </message>
    <message>
        <source>Zeichnungen</source>
        <translation>Drawings</translation>
    </message>
    <message>
        <source>aus Terminal gelesene</source>
        <translation>Read from terminal</translation>
    </message>
    <message>
        <source>ausgewählte Makros übertragen</source>
        <translation>Transmit selected macros</translation>
    </message>
    <message>
        <source>als Autostart setzen</source>
        <translation>Set as autostart</translation>
    </message>
    <message>
        <source>Schreiben</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Lesen</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Mini-Terminal</source>
        <translation>Mini terminal</translation>
    </message>
    <message>
        <source>Nr:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>Makro ausführen</source>
        <translation>Run macro</translation>
    </message>
    <message>
        <source>Makro löschen</source>
        <translation>Delete macro</translation>
    </message>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>String</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Tastaturtabelle</source>
        <translation>Keyboard table</translation>
    </message>
    <message>
        <source>Bitmap</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>Terminalmakro</source>
        <translation>Terminal macro</translation>
    </message>
    <message>
        <source>Versionsinformation</source>
        <translation>Version information</translation>
    </message>
    <message>
        <source>einlesen</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Auflösung übernehmen</source>
        <translation>Apply resolution</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>SysInfo</source>
        <translation>SysInfo</translation>
    </message>
    <message>
        <source>Display-Auflösung</source>
        <translation>Display resolution</translation>
    </message>
    <message>
        <source>einstellen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>in Pixel :      X</source>
        <translation>in pixels :      X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Allgemeiner Befehl</source>
        <translation>General command</translation>
    </message>
    <message>
        <source>...senden</source>
        <translation>...send</translation>
    </message>
    <message>
        <source>Befehl</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Antwort</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>VazeZurerevaRadedIvazaviz</source>
        <translation>VazeZurerevaRadedIvazaviz</translation>
    </message>
    <message>
        <source>(Version)</source>
        <translation>(Version)</translation>
    </message>
    <message>
        <source>(SysInfo)</source>
        <translation>(SysInfo)</translation>
    </message>
    <message>
        <source>Zeichnen</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Speicher</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Miscellaneous</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>RS485-Optionen</source>
        <translation>RS485 options</translation>
    </message>
    <message>
        <source>Terminalkonfiguration</source>
        <translation>Terminal configuration</translation>
    </message>
    <message>
        <source>Anzeigen suchen</source>
        <translation>Search displays</translation>
    </message>
    <message>
        <source>abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>bis Adresse:</source>
        <translation>up to address:</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Testergebnis</source>
        <translation>Test result</translation>
    </message>
    <message>
        <source>Rückgabewert</source>
        <translation>Return value</translation>
    </message>
    <message>
        <source>Checksummenfähig</source>
        <translation>Checksum capable</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>übernehmen</source>
        <translation>add</translation>
    </message>
    <message>
        <source>alle löschen</source>
        <translation>delete all</translation>
    </message>
    <message>
        <source>gespeicherte Terminals</source>
        <translation>Stored terminals</translation>
    </message>
    <message>
        <source>momentan aktives Terminal</source>
        <translation>Currently active terminal</translation>
    </message>
    <message>
        <source>aktivieren</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>(Anzeige Nr.%1)</source>
        <translation>(Display no. %1)</translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation>not present</translation>
    </message>
    <message>
        <source>Fehler/Kollision</source>
        <translation>Error/collision</translation>
    </message>
    <message>
        <source>Die Verbindung zum Terminal ist unterbrochen. Die Suche wurde bei Adresse %1 beendet.</source>
        <translation>The connection to the terminal is broken. The search stopped at address %1.</translation>
    </message>
    <message>
        <source>Die Terminals konnten nicht gespeichert werden: %1</source>
        <translation>The terminals could not be saved: %1</translation>
    </message>
    <message>
        <source>Die Adresse muss eine ganze Zahl von %1 bis %2 sein.</source>
        <translation>The address must be a whole number from %1 to %2.</translation>
    </message>
    <message>
        <source>Die gespeicherten Terminals können nicht gelesen werden: %1</source>
        <translation>The stored terminals cannot be read: %1</translation>
    </message>
    <message>
        <source>Die Änderung konnte nicht gespeichert werden: %1</source>
        <translation>The change could not be saved: %1</translation>
    </message>
    <message>
        <source>ZEBU ist leer</source>
        <translation>ZEBU is empty</translation>
    </message>
    <message>
        <source>Die Adresse %1 ist schon eingetragen.</source>
        <translation>The address %1 is already registered.</translation>
    </message>
    <message>
        <source>Terminals auswählen</source>
        <translation>Choose terminals</translation>
    </message>
    <message>
        <source>grün : erfolgreiche, rot fehlerhafte Übertragung</source>
        <translation>green : successful, red failed transmission</translation>
    </message>
    <message>
        <source>Moment bitte, Übertragung läuft</source>
        <translation>Please wait, transmission in progress</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Objekte auswählen</source>
        <translation>Select objects</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>gefülltes Rechteck</source>
        <translation>Filled rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>gefüllte Ellipse</source>
        <translation>Filled ellipse</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Linienzug</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>TouchTaste </source>
        <translation>Touch key </translation>
    </message>
    <message>
        <source>Objekt nach vorne</source>
        <translation>Bring object to front</translation>
    </message>
    <message>
        <source>Objekt nach hinten</source>
        <translation>Send object to back</translation>
    </message>
    <message>
        <source>gruppieren</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Gruppierung aufheben</source>
        <translation>Ungroup</translation>
    </message>
    <message>
        <source>vertikal spiegeln</source>
        <translation>Mirror vertically</translation>
    </message>
    <message>
        <source>horizontal spiegeln</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>Zeichenmodus</source>
        <translation>Drawing mode</translation>
    </message>
    <message>
        <source>Schrifttyp</source>
        <translation>Font type</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Invertiert</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>Zoom horizontal</source>
        <translation>Zoom horizontally</translation>
    </message>
    <message>
        <source>Zoom vertikal</source>
        <translation>Zoom vertically</translation>
    </message>
    <message>
        <source>zoomen</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>(X)</source>
        <translation>(X)</translation>
    </message>
    <message>
        <source>(Y)</source>
        <translation>(Y)</translation>
    </message>
    <message>
        <source>(Br)</source>
        <translation>(W)</translation>
    </message>
    <message>
        <source>(H)</source>
        <translation>(H)</translation>
    </message>
    <message>
        <source>(unbenannt)</source>
        <translation>(untitled)</translation>
    </message>
    <message>
        <source>Eigenschaften Touchbutton</source>
        <translation>Touch button properties</translation>
    </message>
    <message>
        <source>Tastencode</source>
        <translation>Key code</translation>
    </message>
    <message>
        <source>Sonderzeichen als ASCII-Code eingeben z.B. ESC als #27</source>
        <translation>Enter special characters as ASCII code, e.g. ESC as #27</translation>
    </message>
    <message>
        <source>hat Rahmen</source>
        <translation>Has frame</translation>
    </message>
    <message>
        <source>Einstellung Touchscreen ....</source>
        <translation>Touch screen settings ....</translation>
    </message>
    <message>
        <source>Eigenschaften Touchreen</source>
        <translation>Touch screen properties</translation>
    </message>
    <message>
        <source>Eigenschaften Touchscreen</source>
        <translation>Touch screen properties</translation>
    </message>
    <message>
        <source>Touch deaktiviert</source>
        <translation>Touch disabled</translation>
    </message>
    <message>
        <source>Tastencode senden beim Loslassen</source>
        <translation>Send key code on release</translation>
    </message>
    <message>
        <source>Tastencode senden beim Drücken</source>
        <translation>Send key code on press</translation>
    </message>
    <message>
        <source>Tastencode senden bei Drücken und  Loslassen</source>
        <translation>Send key code on press and  release</translation>
    </message>
    <message>
        <source>akustische Tastenquittierung</source>
        <translation>Acoustic key acknowledgement</translation>
    </message>
    <message>
        <source>Eigenschaft ändern</source>
        <translation>Change property</translation>
    </message>
    <message>
        <source>Schrift ändern</source>
        <translation>Change font</translation>
    </message>
    <message>
        <source>Objekt einfügen</source>
        <translation>Insert object</translation>
    </message>
    <message>
        <source>Objekt platzieren</source>
        <translation>Place object</translation>
    </message>
    <message>
        <source>Nach hinten</source>
        <translation>To back</translation>
    </message>
    <message>
        <source>Nach vorne</source>
        <translation>To front</translation>
    </message>
    <message>
        <source>Horizontal spiegeln</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>Vertikal spiegeln</source>
        <translation>Mirror vertically</translation>
    </message>
    <message>
        <source>Text ändern</source>
        <translation>Change text</translation>
    </message>
    <message>
        <source>Größe ändern</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Miniterminal(WMF) </source>
        <translation>Mini terminal (WMF) </translation>
    </message>
    <message>
        <source>Bitmap </source>
        <translation>Bitmap </translation>
    </message>
    <message>
        <source>Text (txt) </source>
        <translation>Text (txt) </translation>
    </message>
    <message>
        <source>Bilddateien </source>
        <translation>Picture files </translation>
    </message>
    <message>
        <source>Metafile </source>
        <translation>Metafile </translation>
    </message>
    <message>
        <source>Icons </source>
        <translation>Icons </translation>
    </message>
    <message>
        <source>ZEBU-Datei </source>
        <translation>ZEBU file </translation>
    </message>
    <message>
        <source>stellen Sie zuerst eine Schnittstelle ein </source>
        <translation>set up an interface first </translation>
    </message>
    <message>
        <source>Datei laden</source>
        <translation>Load file</translation>
    </message>
    <message>
        <source>Datei speichern</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Befehlstext speichern</source>
        <translation>Save command text</translation>
    </message>
    <message>
        <source>nix in der Zwischenablage</source>
        <translation>nothing on the clipboard</translation>
    </message>
    <message>
        <source>Die Datei '%1' konnte nicht gespeichert werden: %2</source>
        <translation>The file '%1' could not be saved: %2</translation>
    </message>
    <message>
        <source>Die Zeichnungsdaten der Datei sind beschädigt: nur die Formen wurden geladen, ohne Touch-Tasten und Terminal-Texte.</source>
        <translation>The drawing data of the file are damaged: only the shapes were loaded, without touch keys and terminal texts.</translation>
    </message>
    <message>
        <source>Das Bild hat keine Größe.</source>
        <translation>The picture has no size.</translation>
    </message>
    <message>
        <source>Der Ordner '%1' existiert nicht.</source>
        <translation>The folder '%1' does not exist.</translation>
    </message>
    <message>
        <source>'%1' ist kein Ordner.</source>
        <translation>'%1' is not a folder.</translation>
    </message>
    <message>
        <source>Unter diesem Namen gibt es bereits einen Ordner.</source>
        <translation>A folder of this name already exists.</translation>
    </message>
    <message>
        <source>Im Ordner '%1' kann keine Datei angelegt werden (keine Schreibberechtigung oder schreibgeschützter Datenträger).</source>
        <translation>No file can be created in the folder '%1' (no write permission or a write-protected medium).</translation>
    </message>
    <message>
        <source>Beim Schreiben ist ein Fehler aufgetreten (ist der Datenträger voll?).</source>
        <translation>An error occurred while writing (is the medium full?).</translation>
    </message>
    <message>
        <source>Die vorhandene Datei konnte nicht ersetzt werden.</source>
        <translation>The existing file could not be replaced.</translation>
    </message>
    <message>
        <source>Die Datei ist keine lesbare Zeichnung: %1</source>
        <translation>The file is not a readable drawing: %1</translation>
    </message>
    <message>
        <source>Die Datei '%1' wurde nicht gefunden.</source>
        <translation>The file '%1' was not found.</translation>
    </message>
    <message>
        <source>Die Datei '%1' ist zu groß für eine Zeichnung.</source>
        <translation>The file '%1' is too large for a drawing.</translation>
    </message>
    <message>
        <source>Die Datei '%1' kann nicht gelesen werden.</source>
        <translation>The file '%1' cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei '%1' ist keine lesbare Zeichnung: %2</source>
        <translation>The file '%1' is not a readable drawing: %2</translation>
    </message>
    <message>
        <source>Bitte Text eingeben :</source>
        <translation>Please enter the text :</translation>
    </message>
    <message>
        <source>Bild laden</source>
        <translation>Load picture</translation>
    </message>
    <message>
        <source>Bitmap %1 Zeichen lang, trotzdem übertragen ?</source>
        <translation>Bitmap is %1 characters long, transmit anyway ?</translation>
    </message>
    <message>
        <source>nicht genügend Platz im EEprom</source>
        <translation>not enough space in the EEPROM</translation>
    </message>
    <message>
        <source>Nr dieser Bitmap im EEProm :</source>
        <translation>No. of this bitmap in the EEPROM :</translation>
    </message>
    <message>
        <source>nur Ziffern erlaubt</source>
        <translation>only digits allowed</translation>
    </message>
    <message>
        <source>nur Ziffern von 0 bis 255 erlaubt</source>
        <translation>only numbers from 0 to 255 allowed</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel, höchstens %3 x %3).</source>
        <translation>The picture is too large (%1 x %2 pixels, at most %3 x %3).</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei wurde nicht gefunden.</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>Die Datei ist kein lesbares Bild.</source>
        <translation>The file is not a readable picture.</translation>
    </message>
    <message>
        <source>Das Bild kann nicht gelesen werden (%1).</source>
        <translation>The picture cannot be read (%1).</translation>
    </message>
    <message>
        <source>Die Schriftdatei '%1' fehlt oder ist beschädigt.</source>
        <translation>The font file '%1' is missing or damaged.</translation>
    </message>
    <message>
        <source>Das Zeichen '%1' gibt es in den Schriften des Terminals nicht.</source>
        <translation>The character '%1' does not exist in the terminal's fonts.</translation>
    </message>
    <message>
        <source>ungültiger Zeichencode</source>
        <translation>invalid character code</translation>
    </message>
    <message>
        <source>Es muss genau 1 Zeichen als Tastencode angegeben werden</source>
        <translation>Exactly 1 character must be given as the key code</translation>
    </message>
    <message>
        <source>Bitmap im Metafile hat ein unbekanntes Format.</source>
        <translation>A bitmap in the metafile has an unknown format.</translation>
    </message>
    <message>
        <source>Metafile ist unvollständig.</source>
        <translation>The metafile is incomplete.</translation>
    </message>
    <message>
        <source>Bitmap im Metafile ist zu groß oder leer.</source>
        <translation>A bitmap in the metafile is too large or empty.</translation>
    </message>
    <message>
        <source>Metafile enthält zu viele Bitmaps.</source>
        <translation>The metafile holds too many bitmaps.</translation>
    </message>
    <message>
        <source>Bitmap im Metafile hat ein nicht unterstütztes Format.</source>
        <translation>A bitmap in the metafile has an unsupported format.</translation>
    </message>
    <message>
        <source>Metafile ist beschädigt (zu viele gespeicherte Zustände).</source>
        <translation>The metafile is damaged (too many saved states).</translation>
    </message>
    <message>
        <source>Die Datei ist kein Windows-Metafile.</source>
        <translation>The file is not a Windows metafile.</translation>
    </message>
    <message>
        <source>Metafile ist beschädigt.</source>
        <translation>The metafile is damaged.</translation>
    </message>
    <message>
        <source>Metafile enthält zu viele Objekte.</source>
        <translation>The metafile holds too many objects.</translation>
    </message>
    <message>
        <source>Fehler bei CreateBitmap</source>
        <translation>Error in CreateBitmap</translation>
    </message>
    <message>
        <source>iCreatemode nicht def.</source>
        <translation>iCreatemode not defined</translation>
    </message>
    <message>
        <source>Bitmap zu groß (%1 x %2 Pixel) </source>
        <translation>Bitmap too large (%1 x %2 pixels) </translation>
    </message>
    <message>
        <source>Überlauf</source>
        <translation>Overflow</translation>
    </message>
    <message>
        <source>Ungültiger Prozeduraufruf oder ungültiges Argument</source>
        <translation>Invalid procedure call or argument</translation>
    </message>
    <message>
        <source>Objektvariable oder With-Blockvariable nicht festgelegt</source>
        <translation>Object variable or With block variable not set</translation>
    </message>
    <message>
        <source>Ungültiger Wert für rs485wait</source>
        <translation>Invalid value for rs485wait</translation>
    </message>
    <message>
        <source>kein Handbuch ('um_xxx.pdf') gefunden</source>
        <translation>no manual ('um_xxx.pdf') found</translation>
    </message>
    <message>
        <source>Fehler beim Aufruf...der Acrobat Reader muss installiert sein</source>
        <translation>Error opening the manual...a PDF viewer must be installed</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>genutzte Komponenten :</source>
        <translation>Components used :</translation>
    </message>
    <message>
        <source>Zeichenfläche: Qt Graphics View (Qt %1)</source>
        <translation>Drawing canvas: Qt Graphics View (Qt %1)</translation>
    </message>
    <message>
        <source>Kein gültiger Wert für „%1“ (%2, cboCom(%3)) – es wurde nichts gesendet.</source>
        <translation>No valid value for “%1” (%2, cboCom(%3)) – nothing was sent.</translation>
    </message>
    <message>
        <source>Schnittstelle nicht geöffnet</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>Schnittstellenfehler </source>
        <translation>Port error </translation>
    </message>
    <message>
        <source>Schnittstelle nicht vorhanden</source>
        <translation>Port not present</translation>
    </message>
    <message>
        <source>Schnittstelle belegt</source>
        <translation>Port in use</translation>
    </message>
    <message>
        <source>zuerst Anschluß wählen</source>
        <translation>choose a port first</translation>
    </message>
    <message>
        <source>Terminalschnittstelle erfolgreich umgestellt</source>
        <translation>Terminal interface changed successfully</translation>
    </message>
    <message>
        <source>Fehler beim EEPROM</source>
        <translation>EEPROM error</translation>
    </message>
    <message>
        <source>Fehler beim Flash</source>
        <translation>Flash error</translation>
    </message>
    <message>
        <source>keine Verbindung zum Terminal, PC-Schnittstelle trotzdem ändern ?</source>
        <translation>no connection to the terminal, change the PC port anyway ?</translation>
    </message>
    <message>
        <source>keine Verbindung, PC-Schnittstelle trotzdem ändern ?</source>
        <translation>no connection, change the PC port anyway ?</translation>
    </message>
    <message>
        <source>PC-Schnittstelle erfolgreich umgestellt</source>
        <translation>PC port changed successfully</translation>
    </message>
    <message>
        <source>Schnittstelle bereits verwendet</source>
        <translation>Port already in use</translation>
    </message>
    <message>
        <source>EE/Flash</source>
        <translation>EE/Flash</translation>
    </message>
    <message>
        <source>keine Antwort vom Terminal</source>
        <translation>no answer from the terminal</translation>
    </message>
    <message>
        <source>keine Reaktion</source>
        <translation>no reaction</translation>
    </message>
    <message>
        <source>unerwartetes Zeichen</source>
        <translation>unexpected character</translation>
    </message>
    <message>
        <source>TimeOut</source>
        <translation>TimeOut</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Das Gerät %1 ist nicht vorhanden (Adapter nicht angesteckt?).</source>
        <translation>The device %1 does not exist (adapter not plugged in?).</translation>
    </message>
    <message>
        <source> Vorhanden: %1.</source>
        <translation> Present: %1.</translation>
    </message>
    <message>
        <source>Das Gerät %1 wird von einem anderen Programm benutzt: %2.</source>
        <translation>The device %1 is used by another program: %2.</translation>
    </message>
    <message>
        <source>Das Gerät %1 ist in Varnu schon geöffnet.</source>
        <translation>The device %1 is already open in Varnu.</translation>
    </message>
    <message>
        <source>Das Gerät %1 ist gesperrt (Sperrdatei in /var/lock oder exklusiv geöffnet).</source>
        <translation>The device %1 is locked (lock file in /var/lock or opened exclusively).</translation>
    </message>
    <message>
        <source>Keine Berechtigung für %1.</source>
        <translation>No permission for %1.</translation>
    </message>
    <message>
        <source>Keine Berechtigung für %1: der Benutzer ist in der Gruppe „%2“ eingetragen, diese Anmeldung weiß davon noch nichts - neu anmelden.</source>
        <translation>No permission for %1: the user is in the group “%2”, but this login does not know it yet - log in again.</translation>
    </message>
    <message>
        <source>Keine Berechtigung für %1: der Benutzer gehört nicht zur Gruppe „%2“ (sudo usermod -aG %2 $USER, danach neu anmelden).</source>
        <translation>No permission for %1: the user is not in the group “%2” (sudo usermod -aG %2 $USER, then log in again).</translation>
    </message>
    <message>
        <source>Das Gerät %1 ist nicht mehr vorhanden (abgesteckt?).</source>
        <translation>The device %1 is gone (unplugged?).</translation>
    </message>
    <message>
        <source>Zugriff auf die Schnittstelle verweigert</source>
        <translation>Access to the port denied</translation>
    </message>
    <message>
        <source>Vorgang bei geöffneter Schnittstelle nicht zulässig</source>
        <translation>Operation not allowed while the port is open</translation>
    </message>
    <message>
        <source>Ungültige Schnittstellennummer %1</source>
        <translation>Invalid port number %1</translation>
    </message>
    <message>
        <source>Für Com %1 ist kein Gerät eingetragen.</source>
        <translation>No device is set for Com %1.</translation>
    </message>
    <message>
        <source>Schnittstellenfehler: %1</source>
        <translation>Port error: %1</translation>
    </message>
    <message>
        <source>Ungültiger Eigenschaftswert: %1 (%2)</source>
        <translation>Invalid property value: %1 (%2)</translation>
    </message>
    <message>
        <source>Ungültiger Eigenschaftswert: Schnittstelleneinstellung &quot;%1&quot;</source>
        <translation>Invalid property value: port setting &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Ungültiger Eigenschaftswert: Handshake %1</source>
        <translation>Invalid property value: handshake %1</translation>
    </message>
    <message>
        <source>Baudrate %1</source>
        <translation>Baud rate %1</translation>
    </message>
    <message>
        <source>Parität %1</source>
        <translation>Parity %1</translation>
    </message>
    <message>
        <source>%1 Datenbits</source>
        <translation>%1 data bits</translation>
    </message>
    <message>
        <source>Stop-Bits %1</source>
        <translation>Stop bits %1</translation>
    </message>
    <message>
        <source>Handshake %1</source>
        <translation>Handshake %1</translation>
    </message>
    <message>
        <source>Schreiben auf die Schnittstelle fehlgeschlagen: %1</source>
        <translation>Writing to the port failed: %1</translation>
    </message>
    <message>
        <source>Bezeichnung für dieses Makro :</source>
        <translation>Name for this macro :</translation>
    </message>
    <message>
        <source>Bezeichnung '%1' existiert schon, überschreiben ?</source>
        <translation>The name '%1' exists already, overwrite ?</translation>
    </message>
    <message>
        <source>Bezeichnung max. 30 Zeichen</source>
        <translation>Name at most 30 characters</translation>
    </message>
    <message>
        <source>Bezeichnung ungültig</source>
        <translation>Name not valid</translation>
    </message>
    <message>
        <source>Kein aktueller Datensatz.</source>
        <translation>No current record.</translation>
    </message>
    <message>
        <source>Makrobezeichnung max. 30 Zeichen</source>
        <translation>Macro name at most 30 characters</translation>
    </message>
    <message>
        <source>Ausgewählte Makros löschen ?</source>
        <translation>Delete the selected macros ?</translation>
    </message>
    <message>
        <source>Makro '%1' löschen ?</source>
        <translation>Delete macro '%1' ?</translation>
    </message>
    <message>
        <source>Das Makro enthält das Zeichen chr(3), mit dem das Terminal ein Makro beendet. Es wird nicht übertragen.</source>
        <translation>The macro contains the character chr(3), with which the terminal ends a macro. It is not transmitted.</translation>
    </message>
    <message>
        <source>Makro zu lang (max. 1024 Zeichen)</source>
        <translation>Macro too long (at most 1024 characters)</translation>
    </message>
    <message>
        <source>Keine gültige Makro-Nummer</source>
        <translation>Not a valid macro number</translation>
    </message>
    <message>
        <source>MakroNr schon an Display übertragen, überschreiben ?</source>
        <translation>Macro no. already transmitted to the display, overwrite ?</translation>
    </message>
    <message>
        <source>Achtung, Makro ist länger als 255 Zeichen und kann daher nicht komplett gelesen werden.</source>
        <translation>Caution, the macro is longer than 255 characters and therefore cannot be read completely.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 kann nicht angelegt werden: %2</source>
        <translation>The database %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>Die Datenbank %1 kann nicht angelegt werden</source>
        <translation>The database %1 cannot be created</translation>
    </message>
    <message>
        <source>keine Datenbankdatei</source>
        <translation>not a database file</translation>
    </message>
    <message>
        <source>Datei fehlerhaft: %1</source>
        <translation>File faulty: %1</translation>
    </message>
    <message>
        <source>keine der Tabellen Default, Optionen, Schnittstelle, Makro, ZEBU</source>
        <translation>none of the tables Default, Optionen, Schnittstelle, Makro, ZEBU</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist beschädigt oder keine Varnu-Datenbank (%2)</source>
        <translation>The database %1 is damaged or not a Varnu database (%2)</translation>
    </message>
    <message>
        <source>Die alte Datenbank %1 konnte nicht übernommen werden (%2). Varnu arbeitet mit einer neuen Datenbank %3; die alte Datei bleibt unverändert</source>
        <translation>The old database %1 could not be carried over (%2). Varnu works with a new database %3; the old file stays unchanged</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist schreibgeschützt; Änderungen können nicht gespeichert werden</source>
        <translation>The database %1 is write-protected; changes cannot be saved</translation>
    </message>
    <message>
        <source>Die Datenbankvorlage %1 fehlt (%2)</source>
        <translation>The database template %1 is missing (%2)</translation>
    </message>
    <message>
        <source>Tabelle %1 nicht lesbar</source>
        <translation>Table %1 not readable</translation>
    </message>
    <message>
        <source>Felder der Tabelle %1 nicht lesbar</source>
        <translation>Fields of table %1 not readable</translation>
    </message>
    <message>
        <source>Datensatz %1 der Tabelle %2 nicht lesbar</source>
        <translation>Record %1 of table %2 not readable</translation>
    </message>
    <message>
        <source>keine Jet-Datenbank</source>
        <translation>not a Jet database</translation>
    </message>
    <message>
        <source>Inhaltsverzeichnis der Jet-Datenbank nicht lesbar</source>
        <translation>Catalog of the Jet database not readable</translation>
    </message>
    <message>
        <source>Ausgabe nicht schreibbar</source>
        <translation>Output not writable</translation>
    </message>
    <message>
        <source>das Leseprogramm %1 fehlt</source>
        <translation>the reader program %1 is missing</translation>
    </message>
    <message>
        <source>das Leseprogramm startet nicht: %1</source>
        <translation>the reader program does not start: %1</translation>
    </message>
    <message>
        <source>Zeitüberschreitung beim Lesen</source>
        <translation>Timeout while reading</translation>
    </message>
    <message>
        <source>Lesefehler, die Datei ist beschädigt</source>
        <translation>Read error, the file is damaged</translation>
    </message>
    <message>
        <source>Lesefehler</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>Tabelle %1 hat keines der erwarteten Felder</source>
        <translation>Table %1 has none of the expected fields</translation>
    </message>
    <message>
        <source>unvollständige Daten der Tabelle %1</source>
        <translation>incomplete data of table %1</translation>
    </message>
    <message>
        <source>Tabelle %1: %2</source>
        <translation>Table %1: %2</translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation>File not readable</translation>
    </message>
    <message>
        <source>unbekannte Ausgabe des Leseprogramms</source>
        <translation>unknown output of the reader program</translation>
    </message>
    <message>
        <source>unvollständige Daten</source>
        <translation>incomplete data</translation>
    </message>
    <message>
        <source>unerwartete Tabelle %1</source>
        <translation>unexpected table %1</translation>
    </message>
    <message>
        <source>keine der Tabellen %1 gefunden</source>
        <translation>none of the tables %1 found</translation>
    </message>
    <message>
        <source>Datentypen unverträglich: '%1' passt nicht in das Feld %2</source>
        <translation>Type mismatch: '%1' does not fit the field %2</translation>
    </message>
    <message>
        <source>Der Datensatz kann nicht gespeichert werden: %1</source>
        <translation>The record cannot be saved: %1</translation>
    </message>
    <message>
        <source>Die Datenbank ist nicht geöffnet.</source>
        <translation>The database is not open.</translation>
    </message>
    <message>
        <source>Die Datenbank ist nicht geöffnet</source>
        <translation>The database is not open</translation>
    </message>
    <message>
        <source>Das Element '%1' wurde in dieser Auflistung nicht gefunden.</source>
        <translation>Item '%1' not found in this collection.</translation>
    </message>
    <message>
        <source>Die Eingabetabelle oder Abfrage '%1' wurde nicht gefunden.</source>
        <translation>The input table or query '%1' was not found.</translation>
    </message>
    <message>
        <source>Die Abfrage '%1' ist fehlerhaft: %2</source>
        <translation>The query '%1' is faulty: %2</translation>
    </message>
    <message>
        <source>Der Datensatz ist gelöscht.</source>
        <translation>The record has been deleted.</translation>
    </message>
    <message>
        <source>Ungültiges Argument.</source>
        <translation>Invalid argument.</translation>
    </message>
    <message>
        <source>Ungültiges Lesezeichen.</source>
        <translation>Invalid bookmark.</translation>
    </message>
    <message>
        <source>Update oder CancelUpdate ohne AddNew oder Edit.</source>
        <translation>Update or CancelUpdate without AddNew or Edit.</translation>
    </message>
    <message>
        <source>Unzulässige Verwendung von Null</source>
        <translation>Invalid use of Null</translation>
    </message>
    <message>
        <source>Die Datenbank ist schreibgeschützt; die Sprache gilt nur bis zum Programmende</source>
        <translation>The database is write-protected; the language holds only until the program ends</translation>
    </message>
    <message>
        <source>Übertragung erfolgreich. Update wird durchgeführt.
&#13;Bitte warten Sie bis das ZEBU neu gestartet ist.</source>
        <translation>Transmission successful. The update is being carried out.
&#13;Please wait until the ZEBU has restarted.</translation>
    </message>
    <message>
        <source>Fehler bei der Übertragung. Update wird nicht durchgeführt.
&#13;Schalten Sie das ZEBU aus und wieder ein.</source>
        <translation>Error in the transmission. The update is not carried out.
&#13;Switch the ZEBU off and on again.</translation>
    </message>
    <message>
        <source>Für Firmwareupdate muss die Schnittstelle auf 19200 gestellt werden!</source>
        <translation>For a firmware update the interface must be set to 19200!</translation>
    </message>
    <message>
        <source> brltty und ModemManager belegen USB-Seriell-Adapter gern; das Paket brltty entfernen oder ModemManager für das Gerät abschalten.</source>
        <translation> brltty and ModemManager like to grab USB serial adapters; remove the package brltty or switch ModemManager off for the device.</translation>
    </message>
    <message>
        <source>Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt.</source>
        <translation>Cannot update; database or object is read-only.</translation>
    </message>
    <message>
        <source>Invalid object handle</source>
        <translation>Invalid object handle</translation>
    </message>
    <message>
        <source>Steuerelement %1 nicht gefunden</source>
        <translation>Control %1 not found</translation>
    </message>
    <message>
        <source>kein Hexadezimalwert: '%1'</source>
        <translation>not a hexadecimal value: '%1'</translation>
    </message>
    <message>
        <source>nur einzelnes Zeichen oder '&amp;' gefolgt von Hexwert sowei '#' gefolgt von Dezimalwert zulässig</source>
        <translation>only a single character, or '&amp;' followed by a hex value, or '#' followed by a decimal value allowed</translation>
    </message>
    <message>
        <source>vom Mini-Terminal lesen</source>
        <translation>Read from the mini terminal</translation>
    </message>
    <message>
        <source>übertragen + aktivieren</source>
        <translation>Transmit + activate</translation>
    </message>
    <message>
        <source>Tabelle im Display löschen</source>
        <translation>Delete table in the display</translation>
    </message>
    <message>
        <source>(Datenbank)</source>
        <translation>(database)</translation>
    </message>
    <message>
        <source>Nummer im Display</source>
        <translation>Number in display</translation>
    </message>
    <message>
        <source>Hex-Code</source>
        <translation>Hex code</translation>
    </message>
    <message>
        <source>auf am Mini-Terminal angeschlossener Tastatur :</source>
        <translation>on the keyboard attached to the mini terminal :</translation>
    </message>
    <message>
        <source>zu ändernde Taste drücken :</source>
        <translation>press the key to change :</translation>
    </message>
    <message>
        <source>neue Taste drücken :</source>
        <translation>press the new key :</translation>
    </message>
    <message>
        <source>Keine Umkodiertabelle vorhanden</source>
        <translation>No recoding table present</translation>
    </message>
    <message>
        <source>Datenbank nicht geöffnet</source>
        <translation>Database not open</translation>
    </message>
    <message>
        <source>Bezeichnung für diese Tastaturtabelle :</source>
        <translation>Name for this keyboard table :</translation>
    </message>
    <message>
        <source>Umkodiertabelle '%1' löschen ?</source>
        <translation>Delete recoding table '%1' ?</translation>
    </message>
    <message>
        <source>Matrix-Eingänge</source>
        <translation>Matrix inputs</translation>
    </message>
    <message>
        <source>(Klartext bei gesetzter Umkodiertabelle)</source>
        <translation>(plain text with a recoding table set)</translation>
    </message>
    <message>
        <source>mit Aktivierung der Umkodiertabelle</source>
        <translation>with activation of the recoding table</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>List</translation>
    </message>
    <message>
        <source>beginnen</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Testfeld</source>
        <translation>Test field</translation>
    </message>
    <message>
        <source>testen</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>umkodieren</source>
        <translation>Recode</translation>
    </message>
    <message>
        <source>Ausg.</source>
        <translation>Outp.</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>Deactivate</translation>
    </message>
    <message>
        <source>Soll Varnu die Datei %1 in %2 umbenennen und mit einer neuen Datenbank beginnen?</source>
        <translation>Shall Varnu rename the file %1 to %2 and start with a new database?</translation>
    </message>
    <message>
        <source>Bei „Nein“ wird Varnu beendet; die Datei bleibt unverändert.</source>
        <translation>With “No” Varnu quits; the file stays unchanged.</translation>
    </message>
    <message>
        <source>Mit den übernommenen Daten weiterarbeiten? Bei „Nein“ wird Varnu beendet, und der nächste Start versucht die Übernahme erneut.</source>
        <translation>Go on with the data carried over? With “No” Varnu quits, and the next start tries the carry-over again.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Terminal ist unterbrochen: %1</source>
        <translation>The connection to the terminal is broken: %1</translation>
    </message>
    <message>
        <source>Die laufende Aktion wurde abgebrochen.</source>
        <translation>The running action was stopped.</translation>
    </message>
    <message>
        <source>Sobald das Gerät wieder da ist, wird die Schnittstelle von selbst geöffnet.</source>
        <translation>As soon as the device is back, the port opens by itself.</translation>
    </message>
    <message>
        <source>Die Schnittstelle ist wieder geöffnet (%1).</source>
        <translation>The port is open again (%1).</translation>
    </message>
    <message>
        <source>Die alte Datenbank %1 ließ sich nur unvollständig übernehmen:</source>
        <translation>The old database %1 could only be carried over in part:</translation>
    </message>
    <message>
        <source>Die alte Datei bleibt unverändert.</source>
        <translation>The old file stays unchanged.</translation>
    </message>
    <message>
        <source>Der Datenordner %1 ist eine Datei, kein Ordner; Varnu kann dort keine Datenbank anlegen</source>
        <translation>The data folder %1 is a file, not a folder; Varnu cannot create a database there</translation>
    </message>
    <message>
        <source>Der Datenordner %1 fehlt und kann nicht angelegt werden</source>
        <translation>The data folder %1 is missing and cannot be created</translation>
    </message>
    <message>
        <source>Der Datenordner %1 ist schreibgeschützt; Varnu kann dort keine Datenbank anlegen</source>
        <translation>The data folder %1 is write-protected; Varnu cannot create a database there</translation>
    </message>
    <message>
        <source>Der Datenordner %1 ist schreibgeschützt; Änderungen an der Datenbank %2 können nicht gespeichert werden</source>
        <translation>The data folder %1 is write-protected; changes to the database %2 cannot be saved</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht in %2 umbenannt werden</source>
        <translation>The file %1 cannot be renamed to %2</translation>
    </message>
    <message>
        <source>%1 verweist auf Seite %2 außerhalb der Datei</source>
        <translation>%1 points to page %2 outside the file</translation>
    </message>
    <message>
        <source>%1 verweist auf einen fehlenden Eintrag der Seite %2</source>
        <translation>%1 points to a missing entry of page %2</translation>
    </message>
    <message>
        <source>%1 auf Seite %2 liegt außerhalb der Seite</source>
        <translation>%1 on page %2 lies outside the page</translation>
    </message>
    <message>
        <source>die Tabellenbeschreibung (Seite %1) liegt außerhalb der Datei</source>
        <translation>the table definition (page %1) lies outside the file</translation>
    </message>
    <message>
        <source>Seite %1 ist keine Tabellenbeschreibung</source>
        <translation>page %1 is not a table definition</translation>
    </message>
    <message>
        <source>die Belegungstabelle</source>
        <translation>the usage map</translation>
    </message>
    <message>
        <source>die Belegungstabelle ist leer</source>
        <translation>the usage map is empty</translation>
    </message>
    <message>
        <source>die Belegungstabelle ist zu kurz</source>
        <translation>the usage map is too short</translation>
    </message>
    <message>
        <source>die Belegungstabelle verweist auf Seite %1 außerhalb der Datei</source>
        <translation>the usage map points to page %1 outside the file</translation>
    </message>
    <message>
        <source>die Belegungstabelle hat eine unbekannte Art (%1)</source>
        <translation>the usage map has an unknown kind (%1)</translation>
    </message>
    <message>
        <source>die Freiraumtabelle</source>
        <translation>the free space map</translation>
    </message>
    <message>
        <source>Tabellenbeschreibung nicht lesbar</source>
        <translation>table definition unreadable</translation>
    </message>
    <message>
        <source>Felder nicht lesbar</source>
        <translation>fields unreadable</translation>
    </message>
    <message>
        <source>Datensatz %1 nicht lesbar</source>
        <translation>record %1 unreadable</translation>
    </message>
    <message>
        <source>Inhaltsverzeichnis der Jet-Datenbank nicht lesbar (%1)</source>
        <translation>catalog of the Jet database unreadable (%1)</translation>
    </message>
    <message>
        <source>Tabelle „%1“ fehlt</source>
        <translation>Table “%1” is missing</translation>
    </message>
    <message>
        <source>Tabelle „%1“ ist nicht lesbar (%2)</source>
        <translation>Table “%1” is unreadable (%2)</translation>
    </message>
    <message>
        <source>Tabelle „%1“: %2 von %3 Datensätzen übernommen</source>
        <translation>Table “%1”: %2 of %3 records carried over</translation>
    </message>
    <message>
        <source>Tabelle „%1“: nach %2 Datensätzen abgebrochen</source>
        <translation>Table “%1”: stopped after %2 records</translation>
    </message>
    <message>
        <source>keine der Tabellen %1 lesbar</source>
        <translation>none of the tables %1 readable</translation>
    </message>
</context>
</TS>
