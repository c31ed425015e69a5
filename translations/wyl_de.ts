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
        <source>Your password will be sent unencrypted.</source>
        <translation>Ihr Passwort wird unverschlüsselt gesendet.</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Remember this password</source>
        <translation>Dieses Passwort merken</translation>
    </message>
</context>
<context>
    <name>wyl::HelpManager</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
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
</context>
</TS>
