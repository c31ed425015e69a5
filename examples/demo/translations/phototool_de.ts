<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>DemoMenuBar</name>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>Open &amp;Recent</source>
            <translation>&amp;Zuletzt benutzte öffnen</translation>
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation>Ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>Save &amp;As...</source>
            <translation>Sichern &amp;unter...</translation>
        </message>
    </context>
    <context>
        <name>DemoShots</name>
        <message>
            <source>Reading the folder...</source>
            <translation>Ordner wird gelesen...</translation>
        </message>
        <message>
            <source>Busy Indicator</source>
            <translation>Aktivitätsanzeige</translation>
        </message>
        <message>
            <source>Print size:</source>
            <translation>Druckgröße:</translation>
        </message>
        <message>
            <source>Photo Formats</source>
            <translation>Fotoformate</translation>
        </message>
        <message>
            <source>Directory Browser</source>
            <translation>Verzeichnisbrowser</translation>
        </message>
    </context>
    <context>
        <name>ExportDialog</name>
        <message>
            <source>Stop</source>
            <translation>Anhalten</translation>
        </message>
        <message>
            <source>Export Photos</source>
            <translation>Fotos exportieren</translation>
        </message>
        <message>
            <source>Exporting photos</source>
            <translation>Fotos werden exportiert</translation>
        </message>
        <message>
            <source>Exporting %1 photos</source>
            <translation>%1 Fotos werden exportiert</translation>
        </message>
        <message>
            <source>Stopped after %1 of %2 photos.</source>
            <translation>Nach %1 von %2 Fotos angehalten.</translation>
        </message>
        <message>
            <source>All photos are exported.</source>
            <translation>Alle Fotos sind exportiert.</translation>
        </message>
        <message>
            <source>their original size</source>
            <translation>Originalgröße</translation>
        </message>
        <message>
            <source>%1 × %2 pixels</source>
            <translation>%1 × %2 Pixel</translation>
        </message>
        <message>
            <source>Photo %1 of %2: %3 at %4</source>
            <translation>Foto %1 von %2: %3 mit %4</translation>
        </message>
    </context>
    <context>
        <name>FoundationPanel</name>
        <message>
            <source>Folders</source>
            <translation>Ordner</translation>
        </message>
        <message>
            <source>Documents:</source>
            <translation>Dokumente:</translation>
        </message>
        <message>
            <source>Desktop:</source>
            <translation>Schreibtisch:</translation>
        </message>
        <message>
            <source>Application support:</source>
            <translation>Programmdaten:</translation>
        </message>
        <message>
            <source>Cache:</source>
            <translation>Cache:</translation>
        </message>
        <message>
            <source>Resources:</source>
            <translation>Ressourcen:</translation>
        </message>
        <message>
            <source>Bundle name:</source>
            <translation>Bundle-Name:</translation>
        </message>
        <message>
            <source>Open Documents</source>
            <translation>Dokumente öffnen</translation>
        </message>
        <message>
            <source>Open Support Folder</source>
            <translation>Datenordner öffnen</translation>
        </message>
        <message>
            <source>User and system</source>
            <translation>Benutzer und System</translation>
        </message>
        <message>
            <source>Login name:</source>
            <translation>Anmeldename:</translation>
        </message>
        <message>
            <source>Full name:</source>
            <translation>Vollständiger Name:</translation>
        </message>
        <message>
            <source>System:</source>
            <translation>System:</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Sprache:</translation>
        </message>
        <message>
            <source>File names</source>
            <translation>Dateinamen</translation>
        </message>
        <message>
            <source>Typed name:</source>
            <translation>Eingegebener Name:</translation>
        </message>
        <message>
            <source>Clean name:</source>
            <translation>Bereinigter Name:</translation>
        </message>
        <message>
            <source>The typed name is clean.</source>
            <translation>Der eingegebene Name ist in Ordnung.</translation>
        </message>
        <message>
            <source>The typed name needs cleaning.</source>
            <translation>Der eingegebene Name muss bereinigt werden.</translation>
        </message>
        <message>
            <source>File operations</source>
            <translation>Dateioperationen</translation>
        </message>
        <message>
            <source>New Scratch File</source>
            <translation>Neue Testdatei</translation>
        </message>
        <message>
            <source>Duplicate</source>
            <translation>Duplizieren</translation>
        </message>
        <message>
            <source>Move to Trash</source>
            <translation>In den Papierkorb legen</translation>
        </message>
        <message>
            <source>Reveal</source>
            <translation>Im Dateimanager zeigen</translation>
        </message>
        <message>
            <source>Scratch file:</source>
            <translation>Testdatei:</translation>
        </message>
    </context>
    <context>
        <name>FsPanel</name>
        <message numerus="yes">
            <source>Reading %n entries...</source>
            <translation>
                <numerusform>Lese %n Eintrag...</numerusform>
                <numerusform>Lese %n Einträge...</numerusform>
            </translation>
        </message>
        <message>
            <source>Folder read in %1 ms.</source>
            <translation>Ordner in %1 ms gelesen.</translation>
        </message>
        <message>
            <source>Folder to show, for example %1</source>
            <translation>Anzuzeigender Ordner, zum Beispiel %1</translation>
        </message>
        <message>
            <source>Show</source>
            <translation>Zeigen</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Ordner:</translation>
        </message>
        <message>
            <source>Directory browser: double-click a folder to enter it, Backspace goes up.</source>
            <translation>Ordnerbrowser: Doppelklick auf einen Ordner öffnet ihn, die Rücktaste geht eine Ebene hinauf.</translation>
        </message>
        <message>
            <source>Large folders report their progress here.</source>
            <translation>Große Ordner melden hier ihren Fortschritt.</translation>
        </message>
    </context>
    <context>
        <name>GeneralPreferencePage</name>
        <message>
            <source>Reopen the last photo at start</source>
            <translation>Beim Start das letzte Foto wieder öffnen</translation>
        </message>
        <message>
            <source>Photo Tool opens the first photo of the Open Recent menu when it starts, if that photo still exists.</source>
            <translation>Photo Tool öffnet beim Start das erste Foto im Menü „Zuletzt benutzte öffnen“, sofern es noch vorhanden ist.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Allgemein</translation>
        </message>
        <message>
            <source>General Settings</source>
            <translation>Allgemeine Einstellungen</translation>
        </message>
    </context>
    <context>
        <name>LanguagePanel</name>
        <message>
            <source>Interface language</source>
            <translation>Sprache der Oberfläche</translation>
        </message>
        <message>
            <source>Running in:</source>
            <translation>Aktive Sprache:</translation>
        </message>
        <message>
            <source>Chosen code:</source>
            <translation>Gewählter Code:</translation>
        </message>
        <message>
            <source>Language folder:</source>
            <translation>Sprachordner:</translation>
        </message>
        <message>
            <source>System language</source>
            <translation>Sprache des Systems</translation>
        </message>
        <message>
            <source>Preference:</source>
            <translation>Einstellung:</translation>
        </message>
        <message>
            <source>A new preference takes effect when Photo Tool starts again.</source>
            <translation>Eine neue Einstellung gilt ab dem nächsten Start von Photo Tool.</translation>
        </message>
        <message>
            <source>Translated texts</source>
            <translation>Übersetzte Texte</translation>
        </message>
        <message>
            <source>Library:</source>
            <translation>Bibliothek:</translation>
        </message>
        <message>
            <source>Qt:</source>
            <translation>Qt:</translation>
        </message>
        <message>
            <source>Text styles</source>
            <translation>Textstile</translation>
        </message>
        <message>
            <source>The quick brown fox</source>
            <translation>Zwölf Boxkämpfer jagen Viktor</translation>
        </message>
        <message>
            <source>3 points bigger, bold:</source>
            <translation>3 Punkt größer, fett:</translation>
        </message>
        <message>
            <source>Base font:</source>
            <translation>Grundschrift:</translation>
        </message>
        <message>
            <source>1 point smaller:</source>
            <translation>1 Punkt kleiner:</translation>
        </message>
        <message>
            <source>3 points smaller:</source>
            <translation>3 Punkt kleiner:</translation>
        </message>
        <message>
            <source>Link:</source>
            <translation>Link:</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>Status: %1</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Coloured text:</source>
            <translation>Farbiger Text:</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>No photo open</source>
            <translation>Kein Foto geöffnet</translation>
        </message>
        <message>
            <source>Foundation</source>
            <translation>Grundlagen</translation>
        </message>
        <message>
            <source>Printing</source>
            <translation>Drucken</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Sprache</translation>
        </message>
        <message>
            <source>Menus</source>
            <translation>Menüs</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Dateien</translation>
        </message>
        <message>
            <source>Open Photo</source>
            <translation>Foto öffnen</translation>
        </message>
        <message>
            <source>Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp);;All files (*)</source>
            <translation>Bilder (*.png *.jpg *.jpeg *.tif *.tiff *.bmp);;Alle Dateien (*)</translation>
        </message>
        <message>
            <source>The photo "%1" could not be found.</source>
            <translation>Das Foto „%1“ wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>It may have been moved or deleted.</source>
            <translation>Es wurde vielleicht verschoben oder gelöscht.</translation>
        </message>
        <message>
            <source>%1 - Photo Tool</source>
            <translation>%1 – Photo Tool</translation>
        </message>
        <message>
            <source>Untitled.png</source>
            <translation>Ohne Titel.png</translation>
        </message>
        <message>
            <source>Save Photo As</source>
            <translation>Foto sichern unter</translation>
        </message>
        <message>
            <source>Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp)</source>
            <translation>Bilder (*.png *.jpg *.jpeg *.tif *.tiff *.bmp)</translation>
        </message>
        <message>
            <source>The photo could not be saved.</source>
            <translation>Das Foto konnte nicht gesichert werden.</translation>
        </message>
        <message>
            <source>Check that the folder is writable and try another name.</source>
            <translation>Prüfen Sie, ob der Ordner beschreibbar ist, und versuchen Sie einen anderen Namen.</translation>
        </message>
        <message>
            <source>Widgets</source>
            <translation>Bedienelemente</translation>
        </message>
    </context>
    <context>
        <name>MenuPanel</name>
        <message>
            <source>Help menu addresses (distributor.info over the defaults)</source>
            <translation>Adressen des Hilfemenüs (distributor.info vor den Vorgaben)</translation>
        </message>
        <message>
            <source>Web site</source>
            <translation>Website</translation>
        </message>
        <message>
            <source>Home page</source>
            <translation>Startseite</translation>
        </message>
        <message>
            <source>Store</source>
            <translation>Shop</translation>
        </message>
        <message>
            <source>Support</source>
            <translation>Support</translation>
        </message>
        <message>
            <source>Tutorials</source>
            <translation>Anleitungen</translation>
        </message>
        <message>
            <source>Products feed</source>
            <translation>Produkt-Feed</translation>
        </message>
        <message>
            <source>Product page</source>
            <translation>Produktseite</translation>
        </message>
        <message>
            <source>FAQs</source>
            <translation>Häufige Fragen</translation>
        </message>
        <message>
            <source>Feedback mail</source>
            <translation>Feedback-E-Mail</translation>
        </message>
        <message>
            <source>PAD file</source>
            <translation>PAD-Datei</translation>
        </message>
        <message>
            <source>Facebook</source>
            <translation>Facebook</translation>
        </message>
        <message>
            <source>Twitter</source>
            <translation>Twitter</translation>
        </message>
        <message>
            <source>Ask to Save...</source>
            <translation>Nach dem Sichern fragen...</translation>
        </message>
        <message>
            <source>Show Messages...</source>
            <translation>Meldungen zeigen...</translation>
        </message>
        <message>
            <source>Answer: Save</source>
            <translation>Antwort: Sichern</translation>
        </message>
        <message>
            <source>Answer: Don't Save</source>
            <translation>Antwort: Nicht sichern</translation>
        </message>
        <message>
            <source>Answer: Cancel</source>
            <translation>Antwort: Abbrechen</translation>
        </message>
        <message>
            <source>The photo was exported.</source>
            <translation>Das Foto wurde exportiert.</translation>
        </message>
        <message>
            <source>It is in the Pictures folder.</source>
            <translation>Es liegt im Ordner „Bilder“.</translation>
        </message>
        <message>
            <source>The photo is very large.</source>
            <translation>Das Foto ist sehr groß.</translation>
        </message>
        <message>
            <source>Opening it may take a while.</source>
            <translation>Das Öffnen kann eine Weile dauern.</translation>
        </message>
        <message>
            <source>The photo could not be read.</source>
            <translation>Das Foto konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>The file may be damaged.</source>
            <translation>Die Datei ist vielleicht beschädigt.</translation>
        </message>
    </context>
    <context>
        <name>PreferencesDialog</name>
        <message>
            <source>Preferences</source>
            <translation>Einstellungen</translation>
        </message>
    </context>
    <context>
        <name>PrintPanel</name>
        <message>
            <source>Portrait</source>
            <translation>Hochformat</translation>
        </message>
        <message>
            <source>Landscape</source>
            <translation>Querformat</translation>
        </message>
        <message>
            <source>Page setup</source>
            <translation>Papierformat</translation>
        </message>
        <message>
            <source>Printer:</source>
            <translation>Drucker:</translation>
        </message>
        <message>
            <source>Paper:</source>
            <translation>Papier:</translation>
        </message>
        <message>
            <source>Size:</source>
            <translation>Größe:</translation>
        </message>
        <message>
            <source>Orientation:</source>
            <translation>Ausrichtung:</translation>
        </message>
        <message>
            <source>Unit:</source>
            <translation>Einheit:</translation>
        </message>
        <message>
            <source>Top</source>
            <translation>Oben</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>Rechts</translation>
        </message>
        <message>
            <source>Bottom</source>
            <translation>Unten</translation>
        </message>
        <message>
            <source>Left</source>
            <translation>Links</translation>
        </message>
        <message>
            <source>Margins:</source>
            <translation>Ränder:</translation>
        </message>
        <message>
            <source>Papers of the printer:</source>
            <translation>Papiere des Druckers:</translation>
        </message>
        <message>
            <source>Text form</source>
            <translation>Textform</translation>
        </message>
        <message>
            <source>Written (you may edit it):</source>
            <translation>Geschrieben (Sie können ihn bearbeiten):</translation>
        </message>
        <message>
            <source>Read Text</source>
            <translation>Text lesen</translation>
        </message>
        <message>
            <source>Read back and written again:</source>
            <translation>Zurückgelesen und neu geschrieben:</translation>
        </message>
        <message>
            <source>%1 (default)</source>
            <translation>%1 (Standard)</translation>
        </message>
        <message>
            <source>none of the named sizes</source>
            <translation>keine der benannten Größen</translation>
        </message>
        <message>
            <source>%1 on %2, printable area %3 × %4 mm</source>
            <translation>%1 auf %2, Druckbereich %3 × %4 mm</translation>
        </message>
        <message>
            <source>Print a Photo...</source>
            <translation>Foto drucken...</translation>
        </message>
        <message>
            <source>Choose a Photo to Print</source>
            <translation>Foto zum Drucken wählen</translation>
        </message>
        <message>
            <source>Photos (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)</source>
            <translation>Fotos (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)</translation>
        </message>
        <message>
            <source>The photo cannot be read.</source>
            <translation>Das Foto kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>The photo could not be printed.</source>
            <translation>Das Foto konnte nicht gedruckt werden.</translation>
        </message>
        <message>
            <source>%1 does not take the page %2.</source>
            <translation>%1 nimmt die Seite %2 nicht an.</translation>
        </message>
    </context>
    <context>
        <name>PrintPreferencePage</name>
        <message>
            <source> ppi</source>
            <translation> ppi</translation>
        </message>
        <message>
            <source>Default print size:</source>
            <translation>Standard-Druckgröße:</translation>
        </message>
        <message>
            <source>Resolution:</source>
            <translation>Auflösung:</translation>
        </message>
        <message>
            <source>The Widgets tab starts with this size and resolution.</source>
            <translation>Die Registerkarte „Bedienelemente“ beginnt mit dieser Größe und Auflösung.</translation>
        </message>
        <message>
            <source>Printing</source>
            <translation>Drucken</translation>
        </message>
        <message>
            <source>Print Size and Resolution</source>
            <translation>Druckgröße und Auflösung</translation>
        </message>
    </context>
    <context>
        <name>WidgetsPanel</name>
        <message>
            <source>Offer "Original size"</source>
            <translation>„Originalgröße“ anbieten</translation>
        </message>
        <message>
            <source> px</source>
            <translation> px</translation>
        </message>
        <message>
            <source> ppi</source>
            <translation> ppi</translation>
        </message>
        <message>
            <source>Print size</source>
            <translation>Druckgröße</translation>
        </message>
        <message>
            <source>Photo format:</source>
            <translation>Fotoformat:</translation>
        </message>
        <message>
            <source>Custom size:</source>
            <translation>Eigene Größe:</translation>
        </message>
        <message>
            <source>Resolution:</source>
            <translation>Auflösung:</translation>
        </message>
        <message>
            <source>Busy indicator</source>
            <translation>Aktivitätsanzeige</translation>
        </message>
        <message>
            <source>Export Photos...</source>
            <translation>Fotos exportieren …</translation>
        </message>
        <message>
            <source>Exports twelve photos at the print size above; a busy indicator turns beside the task while it runs.</source>
            <translation>Exportiert zwölf Fotos in der Druckgröße oben; solange das läuft, dreht sich daneben eine Aktivitätsanzeige.</translation>
        </message>
        <message>
            <source>%1 × %2 pixels print at %3 × %4 cm.</source>
            <translation>%1 × %2 Pixel werden %3 × %4 cm groß gedruckt.</translation>
        </message>
        <message>
            <source>The preview scales them to %1% to fit an A4 sheet.</source>
            <translation>Die Vorschau verkleinert sie auf %1 %, damit sie auf ein A4-Blatt passen.</translation>
        </message>
        <message>
            <source>Photo Formats</source>
            <translation>Fotoformate</translation>
        </message>
    </context>
</TS>
