<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Do you want to save the changes made to the document &quot;%1&quot;?</source>
        <translation>Möchten Sie die Änderungen am Dokument „%1“ sichern?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation>Ihre Änderungen gehen verloren, wenn Sie sie nicht sichern.</translation>
    </message>
    <message>
        <source>%1 (copy)%2</source>
        <extracomment>The name of a duplicated file: %1 the original name without its extension, %2 the extension with its dot (or nothing).</extracomment>
        <translation>%1 (Kopie)%2</translation>
    </message>
    <message>
        <source>%1 (copy %2)%3</source>
        <extracomment>The name of a further duplicate: %1 the original name without its extension, %2 the count (2, 3, ...), %3 the extension with its dot (or nothing).</extracomment>
        <translation>%1 (Kopie %2)%3</translation>
    </message>
    <message>
        <source>&amp;Help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>tarven Website</source>
        <translation>tarven-Website</translation>
    </message>
    <message>
        <source>Product Website...</source>
        <translation>Produkt-Website...</translation>
    </message>
    <message>
        <source>Additional Products...</source>
        <translation>Weitere Produkte...</translation>
    </message>
    <message>
        <source>Services &amp; Support...</source>
        <translation>Service &amp; Support...</translation>
    </message>
    <message>
        <source>Product FAQs...</source>
        <translation>Häufige Fragen zum Produkt...</translation>
    </message>
    <message>
        <source>Send Feedback...</source>
        <translation>Feedback senden...</translation>
    </message>
    <message>
        <source>Subscribe to Free Newsletter...</source>
        <translation>Kostenlosen Newsletter abonnieren...</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
</context>
<context>
    <name>wyl::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>%0</source>
        <extracomment>%0 is the product&apos;s name</extracomment>
        <translation>%0</translation>
    </message>
    <message>
        <source>Version %1</source>
        <extracomment>%1 is the product&apos;s version number</extracomment>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright © %0 %1. All rights reserved.</source>
        <extracomment>%0 is the year or range of years, %1 the copyright holder</extracomment>
        <translation>Copyright © %0 %1. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Internet:</source>
        <translation>Internet:</translation>
    </message>
    <message>
        <source>Product picture</source>
        <translation>Produktbild</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>&amp;Acknowledgments</source>
        <translation>&amp;Danksagungen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>wyl::AuthenticationDialog</name>
    <message>
        <source>Authentication Required</source>
        <translation>Anmeldung erforderlich</translation>
    </message>
    <message>
        <source>To continue, you must log in to the HTTP proxy server.</source>
        <translation>Um fortzufahren, müssen Sie sich am HTTP-Proxy-Server anmelden.</translation>
    </message>
    <message>
        <source>To continue, you must log in to the HTTP proxy server %1 on port %2.</source>
        <translation>Um fortzufahren, müssen Sie sich am HTTP-Proxy-Server %1 auf Port %2 anmelden.</translation>
    </message>
    <message>
        <source>To continue, you must log in to the HTTP proxy server %1 on port %2 for “%3”.</source>
        <translation>Um fortzufahren, müssen Sie sich am HTTP-Proxy-Server %1 auf Port %2 für „%3“ anmelden.</translation>
    </message>
    <message>
        <source>Your password will be sent unencrypted.</source>
        <translation>Ihr Passwort wird unverschlüsselt gesendet.</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Proxy user name</source>
        <translation>Proxy-Benutzername</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>Proxy-Passwort</translation>
    </message>
    <message>
        <source>&amp;Remember this password</source>
        <translation>Dieses Passwort &amp;merken</translation>
    </message>
</context>
<context>
    <name>wyl::BoundedRequest</name>
    <message>
        <source>The connection closed before the whole answer arrived.</source>
        <translation>Die Verbindung wurde geschlossen, bevor die ganze Antwort angekommen war.</translation>
    </message>
</context>
<context>
    <name>wyl::BusyIndicator</name>
    <message>
        <source>Busy indicator</source>
        <translation>Aktivitätsanzeige</translation>
    </message>
</context>
<context>
    <name>wyl::EulaDialog</name>
    <message>
        <source>End User License Agreement (EULA)</source>
        <translation>Endbenutzer-Lizenzvertrag (EULA)</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
    <message>
        <source>License agreement</source>
        <translation>Lizenzvertrag</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>S&amp;ichern...</translation>
    </message>
    <message>
        <source>&amp;Disagree</source>
        <translation>A&amp;blehnen</translation>
    </message>
    <message>
        <source>&amp;Agree</source>
        <translation>A&amp;nnehmen</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
    <message>
        <source>Print EULA</source>
        <translation>EULA drucken</translation>
    </message>
    <message>
        <source>Text File(*.txt);;HTML File(*.html)</source>
        <translation>Textdatei(*.txt);;HTML-Datei(*.html)</translation>
    </message>
    <message>
        <source>Save EULA</source>
        <translation>EULA sichern</translation>
    </message>
    <message>
        <source>The licence agreement could not be saved as &quot;%1&quot;:
%2</source>
        <translation>Der Lizenzvertrag konnte nicht als „%1“ gesichert werden:
%2</translation>
    </message>
    <message>
        <source>No file was changed.</source>
        <translation>Es wurde keine Datei verändert.</translation>
    </message>
    <message>
        <source>The licence agreement could not be read from &quot;%1&quot;:
%2</source>
        <translation>Der Lizenzvertrag konnte nicht aus „%1“ gelesen werden:
%2</translation>
    </message>
    <message>
        <source>Licence Agreement</source>
        <translation>Lizenzvertrag</translation>
    </message>
    <message>
        <source>Your agreement to the licence could not be saved.</source>
        <translation>Ihre Zustimmung zum Lizenzvertrag konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The licence agreement will be shown again at the next start. Check that the disk has room and that your settings can be written.</source>
        <translation>Der Lizenzvertrag wird beim nächsten Start erneut angezeigt. Prüfen Sie, ob auf dem Datenträger Platz ist und Ihre Einstellungen geschrieben werden können.</translation>
    </message>
</context>
<context>
    <name>wyl::HelpManager</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Check for software updates.</source>
        <translation>Nach Software-Updates suchen.</translation>
    </message>
</context>
<context>
    <name>wyl::MenuBar</name>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>%1 Help...</source>
        <translation>%1 Hilfe...</translation>
    </message>
    <message>
        <source>Tutorials...</source>
        <translation>Anleitungen...</translation>
    </message>
    <message>
        <source>Subscribe to Free Newsletter...</source>
        <translation>Kostenlosen Newsletter abonnieren...</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source> Website...</source>
        <translation> Website...</translation>
    </message>
    <message>
        <source>Additional Products...</source>
        <translation>Weitere Produkte...</translation>
    </message>
    <message>
        <source>Services and Support...</source>
        <translation>Service und Support...</translation>
    </message>
    <message>
        <source>Send Feedback...</source>
        <translation>Feedback senden...</translation>
    </message>
    <message>
        <source>Find us on Facebook...</source>
        <translation>Besuchen Sie uns auf Facebook...</translation>
    </message>
    <message>
        <source>Follow us on Twitter...</source>
        <translation>Folgen Sie uns auf Twitter...</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoomen</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Alle nach vorne bringen</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
</context>
<context>
    <name>wyl::NetworkPreferencePage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>&amp;Direct connection to the internet</source>
        <translation>&amp;Direkte Verbindung zum Internet</translation>
    </message>
    <message>
        <source>A&amp;uto-detect proxy settings</source>
        <translation>Proxy-Einstellungen automatisch &amp;erkennen</translation>
    </message>
    <message>
        <source>&amp;Manual proxy configuration</source>
        <translation>&amp;Manuelle Proxy-Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Web Proxy:</source>
        <translation>&amp;Web-Proxy:</translation>
    </message>
    <message>
        <source>Web proxy server</source>
        <translation>Web-Proxy-Server</translation>
    </message>
    <message>
        <source>Por&amp;t:</source>
        <translation>Por&amp;t:</translation>
    </message>
    <message>
        <source>Web proxy port</source>
        <translation>Web-Proxy-Port</translation>
    </message>
    <message>
        <source>Proxy &amp;server requires password</source>
        <translation>Proxy-&amp;Server erfordert Passwort</translation>
    </message>
    <message>
        <source>User&amp;name:</source>
        <translation>Benutzer&amp;name:</translation>
    </message>
    <message>
        <source>Proxy user name</source>
        <translation>Proxy-Benutzername</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>Proxy-Passwort</translation>
    </message>
</context>
<context>
    <name>wyl::PhotoFormatComboBox</name>
    <message>
        <source>Heading</source>
        <translation>Überschrift</translation>
    </message>
</context>
<context>
    <name>wyl::PhotoFormats</name>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Photography</source>
        <translation>Fotografie</translation>
    </message>
    <message>
        <source>3½&quot;×4½&quot; (9×12cm)</source>
        <translation>3½&quot;×4½&quot; (9×12cm)</translation>
    </message>
    <message>
        <source>3½&quot;×5¼&quot; (9×13cm)</source>
        <translation>3½&quot;×5¼&quot; (9×13cm)</translation>
    </message>
    <message>
        <source>4&quot;×5,33&quot; (10×13cm)</source>
        <translation>4&quot;×5,33&quot; (10×13cm)</translation>
    </message>
    <message>
        <source>4&quot;×6&quot; (10×15cm)</source>
        <translation>4&quot;×6&quot; (10×15cm)</translation>
    </message>
    <message>
        <source>5&quot;×7&quot; (13×18cm)</source>
        <translation>5&quot;×7&quot; (13×18cm)</translation>
    </message>
    <message>
        <source>5&quot;×7½&quot; (13×19cm)</source>
        <translation>5&quot;×7½&quot; (13×19cm)</translation>
    </message>
    <message>
        <source>6&quot;×8&quot; (15×20cm)</source>
        <translation>6&quot;×8&quot; (15×20cm)</translation>
    </message>
    <message>
        <source>8&quot;×10&quot; (20×25cm)</source>
        <translation>8&quot;×10&quot; (20×25cm)</translation>
    </message>
    <message>
        <source>8&quot;×12&quot; (20×30cm)</source>
        <translation>8&quot;×12&quot; (20×30cm)</translation>
    </message>
    <message>
        <source>10&quot;×12&quot; (25×30cm)</source>
        <translation>10&quot;×12&quot; (25×30cm)</translation>
    </message>
    <message>
        <source>12&quot;×18&quot; (30×45cm)</source>
        <translation>12&quot;×18&quot; (30×45cm)</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>100 x 75 (Avatar)</source>
        <translation>100 x 75 (Avatar)</translation>
    </message>
    <message>
        <source>120 x 90 (Button 1)</source>
        <translation>120 x 90 (Schaltfläche 1)</translation>
    </message>
    <message>
        <source>120 x 60 (Button 2)</source>
        <translation>120 x 60 (Schaltfläche 2)</translation>
    </message>
    <message>
        <source>120 x 240 (Vertical Banner)</source>
        <translation>120 x 240 (Hochformat-Banner)</translation>
    </message>
    <message>
        <source>120 x 600 (Skyscraper)</source>
        <translation>120 x 600 (Skyscraper)</translation>
    </message>
    <message>
        <source>125 x 125 (Square Button)</source>
        <translation>125 x 125 (Quadratische Schaltfläche)</translation>
    </message>
    <message>
        <source>150 x 112 (Preview)</source>
        <translation>150 x 112 (Vorschau)</translation>
    </message>
    <message>
        <source>160 x 600 (Wide Skyscraper)</source>
        <translation>160 x 600 (Wide Skyscraper)</translation>
    </message>
    <message>
        <source>180 x 50 (Rectangle)</source>
        <translation>180 x 50 (Rechteck)</translation>
    </message>
    <message>
        <source>234 x 60 (Half Banner)</source>
        <translation>234 x 60 (Half Banner)</translation>
    </message>
    <message>
        <source>300 x 250 (Medium Rectangle)</source>
        <translation>300 x 250 (Medium Rectangle)</translation>
    </message>
    <message>
        <source>320 x 240</source>
        <translation>320 x 240</translation>
    </message>
    <message>
        <source>336 x 280 (Large Rectangle)</source>
        <translation>336 x 280 (Large Rectangle)</translation>
    </message>
    <message>
        <source>400 x 400 (Flying Layer)</source>
        <translation>400 x 400 (Flying Layer)</translation>
    </message>
    <message>
        <source>468 x 60 (Full Banner)</source>
        <translation>468 x 60 (Full Banner)</translation>
    </message>
    <message>
        <source>640 x 480</source>
        <translation>640 x 480</translation>
    </message>
    <message>
        <source>728 x 90 (Leaderboard)</source>
        <translation>728 x 90 (Leaderboard)</translation>
    </message>
    <message>
        <source>800 x 600</source>
        <translation>800 x 600</translation>
    </message>
    <message>
        <source>1024 x 768</source>
        <translation>1024 x 768</translation>
    </message>
    <message>
        <source>1152 x 864</source>
        <translation>1152 x 864</translation>
    </message>
    <message>
        <source>1280 x 1024</source>
        <translation>1280 x 1024</translation>
    </message>
    <message>
        <source>1600 x 1200</source>
        <translation>1600 x 1200</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>32 x 32 (Timeline Profile Picture)</source>
        <translation>32 x 32 (Profilbild in der Chronik)</translation>
    </message>
    <message>
        <source>111 x 74 (App Image)</source>
        <translation>111 x 74 (App-Bild)</translation>
    </message>
    <message>
        <source>156 x 116 (Shared Link Thumbnail)</source>
        <translation>156 x 116 (Vorschaubild geteilter Links)</translation>
    </message>
    <message>
        <source>180 x 180 (Profile Picture)</source>
        <translation>180 x 180 (Profilbild)</translation>
    </message>
    <message>
        <source>403 x 226 (Shared Video Preview)</source>
        <translation>403 x 226 (Vorschau geteilter Videos)</translation>
    </message>
    <message>
        <source>403 x 403 (Timeline Preview)</source>
        <translation>403 x 403 (Vorschau in der Chronik)</translation>
    </message>
    <message>
        <source>843 x 403 (Highlighted Post)</source>
        <translation>843 x 403 (Hervorgehobener Beitrag)</translation>
    </message>
    <message>
        <source>851 x 315 (Cover Photo)</source>
        <translation>851 x 315 (Titelbild)</translation>
    </message>
    <message>
        <source>960 x 720 (Photo - Lightbox)</source>
        <translation>960 x 720 (Foto - Lightbox)</translation>
    </message>
    <message>
        <source>2048 x 2048 (Photo - Maximum Size)</source>
        <translation>2048 x 2048 (Foto - Maximalgröße)</translation>
    </message>
    <message>
        <source>Mobile and Devices</source>
        <translation>Mobilgeräte</translation>
    </message>
    <message>
        <source>176 x 208</source>
        <translation>176 x 208</translation>
    </message>
    <message>
        <source>176 x 220</source>
        <translation>176 x 220</translation>
    </message>
    <message>
        <source>208 x 320</source>
        <translation>208 x 320</translation>
    </message>
    <message>
        <source>240 x 320</source>
        <translation>240 x 320</translation>
    </message>
    <message>
        <source>352 x 416</source>
        <translation>352 x 416</translation>
    </message>
    <message>
        <source>Film and Video</source>
        <translation>Film und Video</translation>
    </message>
    <message>
        <source>720 x 480 (NTSC DV)</source>
        <translation>720 x 480 (NTSC DV)</translation>
    </message>
    <message>
        <source>720 x 486 (NTSC D1)</source>
        <translation>720 x 486 (NTSC D1)</translation>
    </message>
    <message>
        <source>720 x 576 (PAL D1/DV)</source>
        <translation>720 x 576 (PAL D1/DV)</translation>
    </message>
    <message>
        <source>1280 x 720 (HDV/HDTV 720p)</source>
        <translation>1280 x 720 (HDV/HDTV 720p)</translation>
    </message>
    <message>
        <source>1440 x 1080 (HDV 1080p)</source>
        <translation>1440 x 1080 (HDV 1080p)</translation>
    </message>
    <message>
        <source>1828 x 1332 (Cineon Half)</source>
        <translation>1828 x 1332 (Cineon Half)</translation>
    </message>
    <message>
        <source>1920 x 1080 (HDTV 1080p)</source>
        <translation>1920 x 1080 (HDTV 1080p)</translation>
    </message>
    <message>
        <source>2048 x 1556 (Film 2K)</source>
        <translation>2048 x 1556 (Film 2K)</translation>
    </message>
    <message>
        <source>3656 x 2664 (Cineon Full)</source>
        <translation>3656 x 2664 (Cineon Full)</translation>
    </message>
    <message>
        <source>4096 x 3112 (Film 4K)</source>
        <translation>4096 x 3112 (Film 4K)</translation>
    </message>
</context>
<context>
    <name>wyl::PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
<context>
    <name>wyl::ProxyService</name>
    <message>
        <source>Proxy password of %1</source>
        <translation>Proxy-Passwort von %1</translation>
    </message>
</context>
<context>
    <name>wyl::RecentFileHandler</name>
    <message>
        <source>Clear Menu</source>
        <translation>Menü leeren</translation>
    </message>
    <message>
        <source>Clear the recent files list</source>
        <translation>Liste der zuletzt benutzten Dateien leeren</translation>
    </message>
</context>
<context>
    <name>wyl::SubscriptionDialog</name>
    <message>
        <source>Keep yourself up-to-date</source>
        <translation>Bleiben Sie auf dem Laufenden</translation>
    </message>
    <message>
        <source>Newsletter picture</source>
        <translation>Newsletter-Bild</translation>
    </message>
    <message>
        <source>Stay up-to-date with the latest news and advices from experts and community members. </source>
        <translation>Bleiben Sie auf dem Laufenden mit den neuesten Nachrichten und Tipps von Experten und aus der Community. </translation>
    </message>
    <message>
        <source>Sign up today for...
&lt;ul&gt;
&lt;li&gt;Software Powertips&lt;/li&gt;
&lt;li&gt;New Releases&lt;/li&gt;
&lt;li&gt;Update Notices&lt;/li&gt;
&lt;li&gt;Company News&lt;/li&gt;
&lt;li&gt;Cool Tools and Specials&lt;/li&gt;
&lt;/ul&gt;</source>
        <translation>Melden Sie sich heute an für...
&lt;ul&gt;
&lt;li&gt;Profi-Tipps zur Software&lt;/li&gt;
&lt;li&gt;Neue Versionen&lt;/li&gt;
&lt;li&gt;Hinweise auf Updates&lt;/li&gt;
&lt;li&gt;Neuigkeiten aus der Firma&lt;/li&gt;
&lt;li&gt;Praktische Werkzeuge und Angebote&lt;/li&gt;
&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>Subscribe to our newsletter:</source>
        <translation>Unseren Newsletter abonnieren:</translation>
    </message>
    <message>
        <source>&amp;Email:</source>
        <translation>E-&amp;Mail:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Please enter your email address and optional your name, and click on the &quot;Subscribe&quot; button.</source>
        <translation>Bitte geben Sie Ihre E-Mail-Adresse und, wenn Sie möchten, Ihren Namen ein und klicken Sie auf „Abonnieren“.</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <source>&amp;Subscribe</source>
        <translation>&amp;Abonnieren</translation>
    </message>
    <message>
        <source>Newsletter</source>
        <translation>Newsletter</translation>
    </message>
    <message>
        <source>You have successfully subscribed to the Newsletter.</source>
        <translation>Sie haben den Newsletter erfolgreich abonniert.</translation>
    </message>
    <message>
        <source>Thank you.</source>
        <translation>Vielen Dank.</translation>
    </message>
    <message>
        <source>Sorry, subscribing the newsletter failed.</source>
        <translation>Das Abonnieren des Newsletters ist leider fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>wyl::SubscriptionService</name>
    <message>
        <source>Cannot subscribe newsletter! Please verify that you are connected to the Internet or try again later.</source>
        <translation>Der Newsletter kann nicht abonniert werden! Bitte prüfen Sie, ob Sie mit dem Internet verbunden sind, oder versuchen Sie es später noch einmal.</translation>
    </message>
</context>
<context>
    <name>wyl::UpdatePreferencePage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>%1 can automatically use your internet connection (when it is active) to search for new versions or updates.</source>
        <translation>%1 kann Ihre Internetverbindung (wenn sie besteht) automatisch nutzen, um nach neuen Versionen oder Updates zu suchen.</translation>
    </message>
    <message>
        <source>How often to check</source>
        <translation>Wie oft gesucht wird</translation>
    </message>
    <message>
        <source>Automatically check for &amp;updates:</source>
        <translation>Automatisch nach &amp;Updates suchen:</translation>
    </message>
    <message>
        <source>Check &amp;now...</source>
        <translation>&amp;Jetzt suchen...</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
</context>
<context>
    <name>wyl::UpdateService</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source>Check for software updates.</source>
        <translation>Nach Software-Updates suchen.</translation>
    </message>
    <message>
        <source>Please wait ... checking for updates.</source>
        <translation>Bitte warten ... es wird nach Updates gesucht.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Your software is up to date.</source>
        <translation>Ihre Software ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>%1 (%2) is currently the newest version available.</source>
        <translation>%1 (%2) ist zurzeit die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>Checking for an update failed.</source>
        <translation>Die Suche nach einem Update ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>An error occurred in retrieving update information. Please try again later.</source>
        <translation>Beim Abrufen der Update-Informationen ist ein Fehler aufgetreten. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Eine neue Version von %1 ist verfügbar!</translation>
    </message>
    <message>
        <source>The latest version of %1 is %2 (you have %3).

Click &quot;OK&quot; to visit the product web page. There you get detailed information and can download the new version.</source>
        <translation>Die neueste Version von %1 ist %2 (Sie haben %3).

Klicken Sie auf „OK“, um die Produktseite im Web zu besuchen. Dort erhalten Sie ausführliche Informationen und können die neue Version laden.</translation>
    </message>
    <message>
        <source>Released on %1.</source>
        <translation>Veröffentlicht am %1.</translation>
    </message>
    <message>
        <source>MMMM d, yyyy</source>
        <comment>the release date, as QDate::toString() reads a format</comment>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message>
        <source>What is new:</source>
        <translation>Was ist neu:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
</context>
<context>
    <name>wyl::UpdateSession</name>
    <message>
        <source>The update information is too large.</source>
        <translation>Die Update-Informationen sind zu groß.</translation>
    </message>
    <message>
        <source>The operation failed (%1).</source>
        <translation>Der Vorgang ist fehlgeschlagen (%1).</translation>
    </message>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>Der Update-Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The update information names no version.</source>
        <translation>Die Update-Informationen nennen keine Version.</translation>
    </message>
    <message>
        <source>The version in the update information is too long.</source>
        <translation>Die Version in den Update-Informationen ist zu lang.</translation>
    </message>
</context>
</TS>
