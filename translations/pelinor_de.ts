<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Checkup</name>
    <message>
        <source>The check was cancelled.</source>
        <translation>Die Prüfung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The check did not finish within %1 s.</source>
        <translation>Die Prüfung wurde nicht innerhalb von %1 s fertig.</translation>
    </message>
    <message>
        <source>The check failed: %1.</source>
        <translation>Die Prüfung ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>The check failed.</source>
        <translation>Die Prüfung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Router</source>
        <translation>Router</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Weg</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>Path MTU</source>
        <translation>Pfad-MTU</translation>
    </message>
    <message>
        <source>Captive portal</source>
        <translation>Anmeldeportal</translation>
    </message>
    <message>
        <source>Under load</source>
        <translation>Unter Last</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>In Ordnung</translation>
    </message>
    <message>
        <source>Worth a look</source>
        <translation>Einen Blick wert</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Could not check</source>
        <translation>Nicht prüfbar</translation>
    </message>
    <message>
        <source>The checkup could not examine this connection.</source>
        <translation>Der Check-up konnte diese Verbindung nicht untersuchen.</translation>
    </message>
    <message>
        <source>Your connection is fine: every check passed.</source>
        <translation>Ihre Verbindung ist in Ordnung: Jede Prüfung war erfolgreich.</translation>
    </message>
    <message>
        <source>Your connection looks fine; 1 check could not run.</source>
        <translation>Ihre Verbindung sieht gut aus; 1 Prüfung konnte nicht laufen.</translation>
    </message>
    <message>
        <source>Your connection looks fine; %1 checks could not run.</source>
        <translation>Ihre Verbindung sieht gut aus; %1 Prüfungen konnten nicht laufen.</translation>
    </message>
    <message>
        <source>The computer has no DNS server this check can ask.</source>
        <translation>Der Computer hat keinen DNS-Server, den diese Prüfung fragen kann.</translation>
    </message>
    <message>
        <source>Switch to another DNS server.</source>
        <translation>Wechseln Sie zu einem anderen DNS-Server.</translation>
    </message>
    <message>
        <source>Switch to %1.</source>
        <translation>Wechseln Sie zu %1.</translation>
    </message>
    <message>
        <source>Your DNS server %1 does not answer.</source>
        <translation>Ihr DNS-Server %1 antwortet nicht.</translation>
    </message>
    <message>
        <source>Your DNS server %1 gives an address for names that do not exist: it rewrites failures, so mistyped addresses open someone else&apos;s page.</source>
        <translation>Ihr DNS-Server %1 liefert Adressen für Namen, die es nicht gibt: Er schreibt Fehler um, sodass vertippte Adressen die Seite eines anderen öffnen.</translation>
    </message>
    <message>
        <source>Use a DNS server that answers honestly.</source>
        <translation>Verwenden Sie einen DNS-Server, der ehrlich antwortet.</translation>
    </message>
    <message>
        <source>Use an honest DNS server: %1.</source>
        <translation>Verwenden Sie einen ehrlichen DNS-Server: %1.</translation>
    </message>
    <message>
        <source>Your DNS server %1 left a question unanswered.</source>
        <translation>Ihr DNS-Server %1 hat eine Anfrage nicht beantwortet.</translation>
    </message>
    <message>
        <source>%1 ms for a known name and %2 ms for a new one</source>
        <translation>%1 ms für einen bekannten Namen und %2 ms für einen neuen</translation>
    </message>
    <message>
        <source>Your DNS server %1 is slow: %2.</source>
        <translation>Ihr DNS-Server %1 ist langsam: %2.</translation>
    </message>
    <message>
        <source>Your DNS server %1 answers honestly, in %2.</source>
        <translation>Ihr DNS-Server %1 antwortet ehrlich, in %2.</translation>
    </message>
    <message>
        <source>This network has no IPv6; everything goes over IPv4, which is fine.</source>
        <translation>Dieses Netzwerk hat kein IPv6; alles läuft über IPv4, und das ist in Ordnung.</translation>
    </message>
    <message>
        <source>IPv6 works: a connection to %1 took %2 ms.</source>
        <translation>IPv6 funktioniert: Eine Verbindung zu %1 dauerte %2 ms.</translation>
    </message>
    <message>
        <source>The network gives an IPv6 address, but connections over IPv6 fail, so some sites may open slowly.</source>
        <translation>Das Netzwerk vergibt eine IPv6-Adresse, aber Verbindungen über IPv6 scheitern, daher öffnen manche Seiten eventuell langsam.</translation>
    </message>
    <message>
        <source>Restart the router; if it persists, turn IPv6 off on the router or ask your provider.</source>
        <translation>Starten Sie den Router neu; wenn es bleibt, schalten Sie IPv6 am Router aus oder fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>1 strong network</source>
        <translation>1 starkes Netzwerk</translation>
    </message>
    <message>
        <source>%1 strong networks</source>
        <translation>%1 starke Netzwerke</translation>
    </message>
    <message>
        <source>The computer has no network connection.</source>
        <translation>Der Computer hat keine Netzwerkverbindung.</translation>
    </message>
    <message>
        <source>Plug in the cable or join a Wi-Fi network.</source>
        <translation>Stecken Sie das Kabel ein oder verbinden Sie sich mit einem WLAN.</translation>
    </message>
    <message>
        <source>The cable link runs at only %1 Mbit/s.</source>
        <translation>Die Kabelverbindung läuft nur mit %1 Mbit/s.</translation>
    </message>
    <message>
        <source>Try another cable or another port on the router.</source>
        <translation>Versuchen Sie ein anderes Kabel oder einen anderen Anschluss am Router.</translation>
    </message>
    <message>
        <source>Connected by cable at %1 Mbit/s.</source>
        <translation>Per Kabel mit %1 Mbit/s verbunden.</translation>
    </message>
    <message>
        <source>Connected by cable.</source>
        <translation>Per Kabel verbunden.</translation>
    </message>
    <message>
        <source>Connected over %1.</source>
        <translation>Verbunden über %1.</translation>
    </message>
    <message>
        <source>, %1% signal</source>
        <translation>, %1% Signal</translation>
    </message>
    <message>
        <source>Connected by Wi-Fi%1.</source>
        <translation>Per WLAN verbunden%1.</translation>
    </message>
    <message>
        <source>Your Wi-Fi shares channel %1 with %2; losses start there.</source>
        <translation>Ihr WLAN teilt Kanal %1 mit %2; dort beginnen die Verluste.</translation>
    </message>
    <message>
        <source>Move the router to channel %1</source>
        <translation>Stellen Sie den Router auf Kanal %1</translation>
    </message>
    <message>
        <source>Use 5 GHz</source>
        <translation>Nutzen Sie 5 GHz</translation>
    </message>
    <message>
        <source> or use 5 GHz</source>
        <translation> oder nutzen Sie 5 GHz</translation>
    </message>
    <message>
        <source>Move the router to a freer %1 channel</source>
        <translation>Stellen Sie den Router auf einen freieren %1-Kanal</translation>
    </message>
    <message>
        <source>Use a cable where you can.</source>
        <translation>Nutzen Sie ein Kabel, wo es geht.</translation>
    </message>
    <message>
        <source>Connected by Wi-Fi on channel %1 (%2)%3; %4 share the channel.</source>
        <translation>Per WLAN auf Kanal %1 (%2) verbunden%3; %4 teilen sich den Kanal.</translation>
    </message>
    <message>
        <source>no strong networks</source>
        <translation>keine starken Netzwerke</translation>
    </message>
    <message>
        <source>The Wi-Fi signal is weak (%1%).</source>
        <translation>Das WLAN-Signal ist schwach (%1%).</translation>
    </message>
    <message>
        <source>Move closer to the router, or move it higher and away from walls.</source>
        <translation>Gehen Sie näher an den Router oder stellen Sie ihn höher und weg von Wänden.</translation>
    </message>
    <message>
        <source>The connection could not be read.</source>
        <translation>Die Verbindung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The system did not describe the connection.</source>
        <translation>Das System hat die Verbindung nicht beschrieben.</translation>
    </message>
    <message>
        <source>No packet came back from the DNS server, so packet sizes could not be tried.</source>
        <translation>Vom DNS-Server kam kein Paket zurück, daher konnten keine Paketgrößen getestet werden.</translation>
    </message>
    <message>
        <source>The DNS server takes no queries above 1232 bytes, so full-size packets could not be tried.</source>
        <translation>Der DNS-Server nimmt keine Anfragen über 1232 Bytes an, daher konnten volle Paketgrößen nicht getestet werden.</translation>
    </message>
    <message>
        <source>Full-size packets (%1 bytes) pass without being split.</source>
        <translation>Pakete in voller Größe (%1 Bytes) kommen ungeteilt durch.</translation>
    </message>
    <message>
        <source>The path carries packets of at most %1 bytes and says so, so the computer sends smaller ones.</source>
        <translation>Der Weg trägt Pakete von höchstens %1 Bytes und meldet das, daher sendet der Computer kleinere.</translation>
    </message>
    <message>
        <source>Packets larger than %1 bytes silently vanish on the way (an MTU black hole): large pages and downloads may stall.</source>
        <translation>Pakete über %1 Bytes verschwinden unterwegs spurlos (ein MTU-Schwarzes-Loch): Große Seiten und Downloads können hängen bleiben.</translation>
    </message>
    <message>
        <source>Set this connection&apos;s MTU to %1 bytes, or ask your provider to fix the path.</source>
        <translation>Stellen Sie die MTU dieser Verbindung auf %1 Bytes oder bitten Sie Ihren Anbieter, den Weg zu reparieren.</translation>
    </message>
    <message>
        <source>There is no DNS server to send test packets to.</source>
        <translation>Es gibt keinen DNS-Server, an den Testpakete gehen könnten.</translation>
    </message>
    <message>
        <source>The computer knows no router to ask.</source>
        <translation>Der Computer kennt keinen Router, den er fragen kann.</translation>
    </message>
    <message>
        <source>The router does not answer.</source>
        <translation>Der Router antwortet nicht.</translation>
    </message>
    <message>
        <source>Restart the router, then check its cable or Wi-Fi.</source>
        <translation>Starten Sie den Router neu und prüfen Sie dann sein Kabel oder WLAN.</translation>
    </message>
    <message>
        <source>%1% lost, %2 ms typical, %3 ms at worst</source>
        <translation>%1% verloren, meist %2 ms, schlimmstenfalls %3 ms</translation>
    </message>
    <message>
        <source>The way to the router loses packets: %1.</source>
        <translation>Auf dem Weg zum Router gehen Pakete verloren: %1.</translation>
    </message>
    <message>
        <source>Move closer to the router or use a cable; restart the router if it persists.</source>
        <translation>Gehen Sie näher an den Router oder nutzen Sie ein Kabel; starten Sie den Router neu, wenn es bleibt.</translation>
    </message>
    <message>
        <source>The way to the router is uneven: %1.</source>
        <translation>Der Weg zum Router ist ungleichmäßig: %1.</translation>
    </message>
    <message>
        <source>Move closer to the router or use a cable.</source>
        <translation>Gehen Sie näher an den Router oder nutzen Sie ein Kabel.</translation>
    </message>
    <message>
        <source>The router answers: %1.</source>
        <translation>Der Router antwortet: %1.</translation>
    </message>
    <message>
        <source> Its DNS server does not answer.</source>
        <translation> Sein DNS-Server antwortet nicht.</translation>
    </message>
    <message>
        <source>Restart the router, or use another DNS server.</source>
        <translation>Starten Sie den Router neu oder nutzen Sie einen anderen DNS-Server.</translation>
    </message>
    <message>
        <source> Its DNS server answers.</source>
        <translation> Sein DNS-Server antwortet.</translation>
    </message>
    <message>
        <source>A sign-in page stands between you and the internet.</source>
        <translation>Eine Anmeldeseite steht zwischen Ihnen und dem Internet.</translation>
    </message>
    <message>
        <source>Open a web page and sign in or accept the terms.</source>
        <translation>Öffnen Sie eine Webseite und melden Sie sich an oder akzeptieren Sie die Bedingungen.</translation>
    </message>
    <message>
        <source>The system reports internet access, but a test page did not load.</source>
        <translation>Das System meldet Internetzugang, aber eine Testseite hat nicht geladen.</translation>
    </message>
    <message>
        <source>A test page did not load: there is no way to the internet.</source>
        <translation>Eine Testseite hat nicht geladen: Es gibt keinen Weg ins Internet.</translation>
    </message>
    <message>
        <source>Restart the router; if it persists, ask your provider.</source>
        <translation>Starten Sie den Router neu; wenn es bleibt, fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>A test page loads, but the system believes there is no internet access.</source>
        <translation>Eine Testseite lädt, aber das System glaubt, es gebe keinen Internetzugang.</translation>
    </message>
    <message>
        <source>Some programs may wait for the system; reconnecting usually settles it.</source>
        <translation>Manche Programme warten eventuell auf das System; ein neues Verbinden behebt das meist.</translation>
    </message>
    <message>
        <source>No sign-in page in the way, and the system agrees the internet is reachable.</source>
        <translation>Keine Anmeldeseite im Weg, und das System bestätigt, dass das Internet erreichbar ist.</translation>
    </message>
    <message>
        <source>No sign-in page in the way; the internet is reachable.</source>
        <translation>Keine Anmeldeseite im Weg; das Internet ist erreichbar.</translation>
    </message>
    <message>
        <source>The program is closing.</source>
        <translation>Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>This device cannot trace the path.</source>
        <translation>Dieses Gerät kann den Weg nicht verfolgen.</translation>
    </message>
    <message>
        <source>Another path trace is still running.</source>
        <translation>Eine andere Wegverfolgung läuft noch.</translation>
    </message>
    <message>
        <source>No speed test measured the line under load in the last hour.</source>
        <translation>Kein Tempotest hat in der letzten Stunde die Leitung unter Last gemessen.</translation>
    </message>
    <message>
        <source>A speed test just now measured the line under load: %1.</source>
        <translation>Ein Tempotest hat gerade eben die Leitung unter Last gemessen: %1.</translation>
    </message>
    <message>
        <source>A speed test %1 min ago measured the line under load: %2.</source>
        <translation>Ein Tempotest hat vor %1 min die Leitung unter Last gemessen: %2.</translation>
    </message>
    <message>
        <source>A router with smart queue management (SQM) or QoS keeps calls and games smooth while the line is full.</source>
        <translation>Ein Router mit intelligenter Warteschlangenverwaltung (SQM) oder QoS hält Anrufe und Spiele flüssig, auch wenn die Leitung voll ist.</translation>
    </message>
    <message>
        <source>%1 (%2): %3 ms cached, %4 ms uncached</source>
        <translation>%1 (%2): %3 ms mit Cache, %4 ms ohne Cache</translation>
    </message>
</context>
<context>
    <name>CheckupList</name>
    <message>
        <source>1 problem</source>
        <translation>1 Problem</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 Probleme</translation>
    </message>
    <message>
        <source>%1 worth a look</source>
        <translation>%1 einen Blick wert</translation>
    </message>
    <message>
        <source>%1 fine</source>
        <translation>%1 in Ordnung</translation>
    </message>
    <message>
        <source>%1 could not check</source>
        <translation>%1 nicht prüfbar</translation>
    </message>
    <message>
        <source>no checks</source>
        <translation>keine Prüfungen</translation>
    </message>
    <message>
        <source>No checkups in the last %1. Run one from Diagnostics and what it found is kept here, each check in a sentence.</source>
        <translation>Keine Check-ups in den letzten %1. Starten Sie einen über die Diagnose, und sein Befund wird hier gespeichert, jede Prüfung in einem Satz.</translation>
    </message>
    <message>
        <source>1 earlier checkup of this range is in the report.</source>
        <translation>1 früherer Check-up dieses Zeitraums steht im Bericht.</translation>
    </message>
    <message>
        <source>%1 earlier checkups of this range are in the report.</source>
        <translation>%1 frühere Check-ups dieses Zeitraums stehen im Bericht.</translation>
    </message>
    <message>
        <source>Show findings</source>
        <translation>Befunde zeigen</translation>
    </message>
    <message>
        <source>Checkup of %1: %2. %3</source>
        <translation>Check-up vom %1: %2. %3</translation>
    </message>
    <message>
        <source>Show the findings of the checkup of %1</source>
        <translation>Die Befunde des Check-ups vom %1 zeigen</translation>
    </message>
    <message>
        <source>Hide findings</source>
        <translation>Befunde ausblenden</translation>
    </message>
    <message>
        <source>Hide the findings of the checkup of %1</source>
        <translation>Die Befunde des Check-ups vom %1 ausblenden</translation>
    </message>
</context>
<context>
    <name>CheckupPanel</name>
    <message>
        <source>Run speed test (up to %1 MB)</source>
        <translation>Tempotest starten (bis zu %1 MB)</translation>
    </message>
    <message>
        <source>Grades the line under load; the speed test moves up to %1 MB of test data.</source>
        <translation>Bewertet die Leitung unter Last; der Tempotest überträgt bis zu %1 MB Testdaten.</translation>
    </message>
    <message>
        <source>Testing speed...</source>
        <translation>Teste Tempo...</translation>
    </message>
</context>
<context>
    <name>ControlsPanel</name>
    <message>
        <source>Connection details, path trace and checkup (%1 runs the checkup)</source>
        <translation>Verbindungsdetails, Wegverfolgung und Check-up (%1 startet den Check-up)</translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>Mobile Daten</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source> A router with smart queue management (SQM) or QoS fixes this.</source>
        <translation> Ein Router mit intelligenter Warteschlangenverwaltung (SQM) oder QoS behebt das.</translation>
    </message>
    <message>
        <source>Calls, games and streaming stay smooth even while the line is full.</source>
        <translation>Anrufe, Spiele und Streaming laufen flüssig, selbst wenn die Leitung voll ausgelastet ist.</translation>
    </message>
    <message>
        <source>Calls, games and streaming stay smooth while something else downloads.</source>
        <translation>Anrufe, Spiele und Streaming laufen flüssig, während etwas anderes herunterlädt.</translation>
    </message>
    <message>
        <source>Calls and streaming stay smooth while something else downloads; fast online games may feel a little slower.</source>
        <translation>Anrufe und Streaming laufen flüssig, während etwas anderes herunterlädt; schnelle Onlinespiele können sich etwas träger anfühlen.</translation>
    </message>
    <message>
        <source>Video calls may stutter and online games lag while something else downloads; streaming copes.</source>
        <translation>Videoanrufe können ruckeln und Onlinespiele verzögern, während etwas anderes herunterlädt; Streaming kommt zurecht.</translation>
    </message>
    <message>
        <source>Video calls break up and online games lag badly while something else downloads; streams may pause to buffer.</source>
        <translation>Videoanrufe brechen ab und Onlinespiele hängen stark, während etwas anderes herunterlädt; Streams können zum Puffern anhalten.</translation>
    </message>
    <message>
        <source>While something else downloads, video calls and online games become unusable and streams stall.</source>
        <translation>Während etwas anderes herunterlädt, sind Videoanrufe und Onlinespiele unbrauchbar und Streams bleiben stehen.</translation>
    </message>
    <message>
        <source>Latency under load: not measured (the latency probe did not answer before the test).</source>
        <translation>Latenz unter Last: nicht gemessen (die Latenzmessung bekam vor dem Test keine Antwort).</translation>
    </message>
    <message>
        <source>Latency under load: not measured (too few probes answered while the line was full).</source>
        <translation>Latenz unter Last: nicht gemessen (zu wenige Messungen wurden bei voller Leitung beantwortet).</translation>
    </message>
    <message>
        <source>Latency under load: +%1 ms on %2 (grade %3). %4</source>
        <translation>Latenz unter Last: +%1 ms bei %2 (Note %3). %4</translation>
    </message>
    <message>
        <source>Responsiveness: %1 round trips a minute (%2).</source>
        <translation>Reaktionsfähigkeit: %1 Umläufe pro Minute (%2).</translation>
    </message>
    <message>
        <source>Idle %1</source>
        <translation>Ruhe %1</translation>
    </message>
    <message>
        <source> (jitter %1)</source>
        <translation> (Jitter %1)</translation>
    </message>
    <message>
        <source>; under load %1 on download, %2 on upload.</source>
        <translation>; unter Last %1 beim Download, %2 beim Upload.</translation>
    </message>
    <message>
        <source>not measured</source>
        <translation>nicht gemessen</translation>
    </message>
    <message>
        <source>+%1 ms on %2, grade %3</source>
        <translation>+%1 ms bei %2, Note %3</translation>
    </message>
    <message>
        <source>, %1 round trips a minute</source>
        <translation>, %1 Umläufe pro Minute</translation>
    </message>
    <message>
        <source> (idle %1 ms)</source>
        <translation> (in Ruhe %1 ms)</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine normale Datei</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>sie ist zu groß</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <source>options.json kept aside as options.json.bad (%1); the defaults are used.</source>
        <translation>options.json als options.json.bad beiseitegelegt (%1); die Standardwerte gelten.</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>Upload</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>vor %1 h</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>vor %1 min</translation>
    </message>
    <message>
        <source>Test internet speed</source>
        <translation>Internettempo testen</translation>
    </message>
    <message>
        <source>Testing download...</source>
        <translation>Teste Download...</translation>
    </message>
    <message>
        <source>Testing upload...</source>
        <translation>Teste Upload...</translation>
    </message>
    <message>
        <source>Testing latency...</source>
        <translation>Teste Latenz...</translation>
    </message>
    <message>
        <source>Testing DNS...</source>
        <translation>Teste DNS...</translation>
    </message>
    <message>
        <source>Test DNS</source>
        <translation>DNS testen</translation>
    </message>
    <message>
        <source>%1 of %2 MB</source>
        <translation>%1 von %2 MB</translation>
    </message>
    <message>
        <source>%1 Mbps · %2</source>
        <translation>%1 Mbps · %2</translation>
    </message>
    <message>
        <source>%1 of %2 resolvers done</source>
        <translation>%1 von %2 DNS-Servern fertig</translation>
    </message>
    <message>
        <source>Background checks enabled.</source>
        <translation>Hintergrundprüfungen eingeschaltet.</translation>
    </message>
    <message>
        <source>Background checks disabled: passive mode, no outbound traffic.</source>
        <translation>Hintergrundprüfungen ausgeschaltet: passiver Modus, nichts wird gesendet.</translation>
    </message>
    <message>
        <source>Auto adaptive</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Background checks</source>
        <translation>Hintergrundprüfungen</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Monitoring mode</source>
        <translation>Überwachungsmodus</translation>
    </message>
    <message>
        <source>Cancel speed test</source>
        <translation>Tempotest abbrechen</translation>
    </message>
    <message>
        <source>Cancel DNS test</source>
        <translation>DNS-Test abbrechen</translation>
    </message>
    <message>
        <source>Speed test</source>
        <translation>Tempotest</translation>
    </message>
    <message>
        <source>DNS test</source>
        <translation>DNS-Test</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>Settings could not be saved: </source>
        <translation>Einstellungen konnten nicht gespeichert werden: </translation>
    </message>
    <message>
        <source> failed: </source>
        <translation> fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>DISCONNECTED</source>
        <translation>GETRENNT</translation>
    </message>
    <message>
        <source>Pelinor logo</source>
        <translation>Pelinor-Logo</translation>
    </message>
    <message>
        <source>Network checker &amp; doctor</source>
        <translation>Netzwerkprüfer &amp; -doktor</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>About Pelinor</source>
        <translation>Über Pelinor</translation>
    </message>
    <message>
        <source>Version, licence, what the program contacts and where its files are</source>
        <translation>Version, Lizenz, was das Programm kontaktiert und wo seine Dateien liegen</translation>
    </message>
    <message>
        <source>About could not be shown: </source>
        <translation>„Über“ konnte nicht angezeigt werden: </translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Network is quiet. Passive mode: nothing is sent or measured.</source>
        <translation>Das Netzwerk ist ruhig. Passiver Modus: Nichts wird gesendet oder gemessen.</translation>
    </message>
    <message>
        <source>Passive mode: nothing is sent or measured.</source>
        <translation>Passiver Modus: Nichts wird gesendet oder gemessen.</translation>
    </message>
    <message>
        <source>Heavy traffic detected. Passive mode: nothing is sent or measured.</source>
        <translation>Viel Datenverkehr erkannt. Passiver Modus: Nichts wird gesendet oder gemessen.</translation>
    </message>
    <message>
        <source>Monitoring is off. Nothing is being sent.</source>
        <translation>Die Überwachung ist aus. Es wird nichts gesendet.</translation>
    </message>
    <message>
        <source>Network is quiet. Minimal check rate.</source>
        <translation>Das Netzwerk ist ruhig. Nur wenige Prüfungen.</translation>
    </message>
    <message>
        <source>Regular lightweight checks.</source>
        <translation>Regelmäßige, leichte Prüfungen.</translation>
    </message>
    <message>
        <source>Heavy traffic detected. Backing off to stay out of the way.</source>
        <translation>Viel Datenverkehr erkannt. Es wird seltener geprüft, um nicht zu stören.</translation>
    </message>
    <message>
        <source>Loss or jitter detected. Running controlled diagnostics.</source>
        <translation>Verluste oder Jitter erkannt. Eine kontrollierte Diagnose läuft.</translation>
    </message>
    <message>
        <source>No connectivity. Waiting for the network to return.</source>
        <translation>Keine Verbindung. Warte, bis das Netzwerk zurück ist.</translation>
    </message>
    <message>
        <source>This network wants you to sign in before it lets traffic through.</source>
        <translation>Dieses Netzwerk verlangt eine Anmeldung, bevor es Datenverkehr durchlässt.</translation>
    </message>
    <message>
        <source>median %1 · jitter %2 · loss %3</source>
        <translation>Median %1 · Jitter %2 · Verlust %3</translation>
    </message>
    <message>
        <source>Monitoring operation failed: </source>
        <translation>Überwachungsvorgang fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Live latency: N/A</source>
        <translation>Aktuelle Latenz: k. A.</translation>
    </message>
    <message>
        <source>Live latency: %1</source>
        <translation>Aktuelle Latenz: %1</translation>
    </message>
    <message>
        <source>START BOOST</source>
        <translation>BOOST STARTEN</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Überwachung</translation>
    </message>
    <message>
        <source>Start monitoring the connection</source>
        <translation>Die Überwachung der Verbindung starten</translation>
    </message>
    <message>
        <source>Stop monitoring; nothing more is sent</source>
        <translation>Die Überwachung beenden; es wird nichts mehr gesendet</translation>
    </message>
    <message>
        <source>LIVE LATENCY</source>
        <translation>AKTUELLE LATENZ</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Network activity log</source>
        <translation>Netzwerkprotokoll</translation>
    </message>
    <message>
        <source>Clear the activity log</source>
        <translation>Das Protokoll leeren</translation>
    </message>
    <message>
        <source>LOSS </source>
        <translation>VERLUST </translation>
    </message>
    <message>
        <source>LOSS %1%</source>
        <translation>VERLUST %1%</translation>
    </message>
    <message>
        <source>Press START BOOST to begin</source>
        <translation>Drücken Sie BOOST STARTEN, um zu beginnen</translation>
    </message>
    <message>
        <source>Waiting for first probe...</source>
        <translation>Warte auf die erste Messung...</translation>
    </message>
    <message>
        <source>Shown while monitoring</source>
        <translation>Wird während der Überwachung angezeigt</translation>
    </message>
    <message>
        <source>Sampling system counters...</source>
        <translation>Lese die Zähler des Systems...</translation>
    </message>
    <message>
        <source>Speed tests run only when you press &quot;Test internet speed&quot;.</source>
        <translation>Tempotests laufen nur, wenn Sie auf „Internettempo testen“ drücken.</translation>
    </message>
    <message>
        <source>Activity state</source>
        <translation>Aktivitätszustand</translation>
    </message>
    <message>
        <source>Min / max</source>
        <translation>Min. / Max.</translation>
    </message>
    <message>
        <source>%1 / %2 ms</source>
        <translation>%1 / %2 ms</translation>
    </message>
    <message>
        <source>Baseline</source>
        <translation>Grundwert</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Zeitfenster</translation>
    </message>
    <message>
        <source>%1/%2 answered</source>
        <translation>%1/%2 beantwortet</translation>
    </message>
    <message>
        <source>Now down</source>
        <translation>Jetzt Download</translation>
    </message>
    <message>
        <source>Now up</source>
        <translation>Jetzt Upload</translation>
    </message>
    <message>
        <source>Live latency (TCP RTT to 1.1.1.1)</source>
        <translation>Aktuelle Latenz (TCP-RTT zu 1.1.1.1)</translation>
    </message>
    <message>
        <source>Latency chart</source>
        <translation>Latenzdiagramm</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenz</translation>
    </message>
    <message>
        <source>Live throughput (all apps)</source>
        <translation>Aktueller Durchsatz (alle Apps)</translation>
    </message>
    <message>
        <source>Read from OS byte counters. No traffic is generated to measure this.</source>
        <translation>Aus den Byte-Zählern des Systems gelesen. Dafür wird kein Datenverkehr erzeugt.</translation>
    </message>
    <message>
        <source>Throughput chart</source>
        <translation>Durchsatzdiagramm</translation>
    </message>
    <message>
        <source>Traffic counters unavailable</source>
        <translation>Datenzähler nicht verfügbar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Speed test history</source>
        <translation>Tempotest-Verlauf</translation>
    </message>
    <message>
        <source>Speed test history chart</source>
        <translation>Diagramm des Tempotest-Verlaufs</translation>
    </message>
    <message>
        <source>Latency under load</source>
        <translation>Latenz unter Last</translation>
    </message>
    <message>
        <source>Last test: down %1 Mbps, up %2 Mbps. %3</source>
        <translation>Letzter Test: Download %1 Mbps, Upload %2 Mbps. %3</translation>
    </message>
    <message>
        <source>% signal</source>
        <translation>% Signal</translation>
    </message>
    <message>
        <source>Mbps link</source>
        <translation>Mbps Verbindung</translation>
    </message>
    <message>
        <source>Last test </source>
        <translation>Letzter Test </translation>
    </message>
    <message>
        <source>Run a speed test</source>
        <translation>Tempotest starten</translation>
    </message>
    <message>
        <source>Data used by app</source>
        <translation>Von der App genutzte Daten</translation>
    </message>
    <message>
        <source>%1 checks sent</source>
        <translation>%1 Prüfungen gesendet</translation>
    </message>
    <message>
        <source>Start monitoring or run a DNS test to get recommendations.</source>
        <translation>Starten Sie die Überwachung oder einen DNS-Test, um Empfehlungen zu erhalten.</translation>
    </message>
    <message>
        <source>No problems detected. Nothing to change.</source>
        <translation>Keine Probleme gefunden. Nichts zu ändern.</translation>
    </message>
    <message>
        <source>Collecting measurements (need at least 5 probes)...</source>
        <translation>Sammle Messwerte (mindestens 5 Messungen nötig)...</translation>
    </message>
    <message>
        <source>Open sign-in page</source>
        <translation>Anmeldeseite öffnen</translation>
    </message>
    <message>
        <source>Optimization recommendations</source>
        <translation>Empfehlungen</translation>
    </message>
    <message>
        <source>Recommendation</source>
        <translation>Empfehlung</translation>
    </message>
    <message>
        <source>The portal gave no address: any web page you open in your browser should lead to it.</source>
        <translation>Das Portal nannte keine Adresse: Jede Webseite, die Sie im Browser öffnen, sollte dorthin führen.</translation>
    </message>
    <message>
        <source>Sign-in page: %1</source>
        <translation>Anmeldeseite: %1</translation>
    </message>
    <message>
        <source>State %1 -&gt; %2. %3</source>
        <translation>Zustand %1 -&gt; %2. %3</translation>
    </message>
    <message>
        <source>Checkup</source>
        <translation>Check-up</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Pelinor %1, a network checker and doctor.</source>
        <translation>Pelinor %1, ein Netzwerkprüfer und -doktor.</translation>
    </message>
    <message>
        <source>(development build)</source>
        <translation>(Entwicklungsversion)</translation>
    </message>
    <message>
        <source>Licensed under the Apache License 2.0. The bundled Roboto and Material Icons fonts are under the same licence.</source>
        <translation>Lizenziert unter der Apache License 2.0. Die mitgelieferten Schriften Roboto und Material Icons stehen unter derselben Lizenz.</translation>
    </message>
    <message>
        <source>What the program contacts</source>
        <translation>Was das Programm kontaktiert</translation>
    </message>
    <message>
        <source>Nothing until you press START BOOST. Notifications go to this computer&apos;s own notification service.</source>
        <translation>Nichts, bis Sie BOOST STARTEN drücken. Benachrichtigungen gehen an den Benachrichtigungsdienst dieses Computers.</translation>
    </message>
    <message>
        <source>While monitoring is on with background checks, each check is a TCP handshake with 1.1.1.1:443, falling back to 8.8.8.8:443 and 9.9.9.9:443; now and then an HTTP request to http://connectivitycheck.gstatic.com/generate_204. When the connection turns unstable, a diagnosis pings your router and sends one DNS query (for google.com) to your DNS server. On a network without IPv4 the same providers&apos; IPv6 addresses are used.</source>
        <translation>Solange die Überwachung mit Hintergrundprüfungen läuft, ist jede Prüfung ein TCP-Handshake mit 1.1.1.1:443, ersatzweise 8.8.8.8:443 und 9.9.9.9:443; ab und zu eine HTTP-Anfrage an http://connectivitycheck.gstatic.com/generate_204. Wird die Verbindung instabil, pingt eine Diagnose Ihren Router und sendet eine DNS-Anfrage (nach google.com) an Ihren DNS-Server. In einem Netzwerk ohne IPv4 werden die IPv6-Adressen derselben Anbieter verwendet.</translation>
    </message>
    <message>
        <source>Passive mode (background checks off) sends nothing and only reads the system&apos;s traffic counters.</source>
        <translation>Der passive Modus (Hintergrundprüfungen aus) sendet nichts und liest nur die Datenzähler des Systems.</translation>
    </message>
    <message>
        <source>Only when you ask: the DNS test queries Cloudflare, Google, Quad9, OpenDNS and your current DNS server for five well-known names; the speed test downloads from and uploads to %1 within the data budget set in Settings.</source>
        <translation>Nur auf Ihren Wunsch: Der DNS-Test fragt Cloudflare, Google, Quad9, OpenDNS und Ihren aktuellen DNS-Server nach fünf bekannten Namen; der Tempotest lädt im Rahmen des in den Einstellungen festgelegten Datenlimits von %1 herunter und dorthin hoch.</translation>
    </message>
    <message>
        <source>Where its files are</source>
        <translation>Wo seine Dateien liegen</translation>
    </message>
    <message>
        <source>%1: settings.json (the settings), options.json (history and notification options) and history.db (the connection history, kept on this computer only).</source>
        <translation>%1: settings.json (die Einstellungen), options.json (Optionen für Verlauf und Benachrichtigungen) und history.db (der Verbindungsverlauf, nur auf diesem Computer gespeichert).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>About Pelinor</source>
        <translation>Über Pelinor</translation>
    </message>
    <message>
        <source>Run checkup</source>
        <translation>Check-up starten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Examine the whole connection (Ctrl+K)</source>
        <translation>Die ganze Verbindung untersuchen (Strg+K)</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Prüfe...</translation>
    </message>
    <message>
        <source>Run checkup?</source>
        <translation>Check-up starten?</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Nicht gelaufen</translation>
    </message>
    <message>
        <source>No reply (router may block ping)</source>
        <translation>Keine Antwort (der Router blockiert vielleicht Ping)</translation>
    </message>
    <message>
        <source>%1 ms avg, %2% loss</source>
        <translation>%1 ms im Schnitt, %2% Verlust</translation>
    </message>
    <message>
        <source>OK (HTTP 204)</source>
        <translation>OK (HTTP 204)</translation>
    </message>
    <message>
        <source>Intercepted: captive portal / sign-in page</source>
        <translation>Abgefangen: Anmeldeportal / Anmeldeseite</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Hop</source>
        <translation>Hop</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Wer</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Verlust</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>Windows needs location permission to show Wi-Fi details</source>
        <translation>Windows braucht die Standortberechtigung, um WLAN-Details zu zeigen</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automatisch (DHCP)</translation>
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
        <source>Flush DNS cache</source>
        <translation>DNS-Cache leeren</translation>
    </message>
    <message>
        <source>Restore previous DNS</source>
        <translation>Vorherigen DNS wiederherstellen</translation>
    </message>
    <message>
        <source>Path to the internet</source>
        <translation>Weg ins Internet</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Teste...</translation>
    </message>
    <message>
        <source>Test router &amp;&amp; HTTP</source>
        <translation>Router &amp;&amp; HTTP testen</translation>
    </message>
    <message>
        <source>Cancel trace</source>
        <translation>Verfolgung abbrechen</translation>
    </message>
    <message>
        <source>Trace path</source>
        <translation>Weg verfolgen</translation>
    </message>
    <message>
        <source>Tracing...</source>
        <translation>Verfolge...</translation>
    </message>
    <message>
        <source>DNS cache flushed.</source>
        <translation>DNS-Cache geleert.</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 Fehler</translation>
    </message>
    <message>
        <source>Recommendation: keep your current DNS. No server was meaningfully faster.</source>
        <translation>Empfehlung: Behalten Sie Ihren aktuellen DNS. Kein Server war deutlich schneller.</translation>
    </message>
    <message>
        <source>Recommendation: %1 (%2 ms) is meaningfully faster than your current DNS.</source>
        <translation>Empfehlung: %1 (%2 ms) ist deutlich schneller als Ihr aktueller DNS.</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>%1 nutzen</translation>
    </message>
    <message>
        <source>Set DNS to %1 and %2</source>
        <translation>DNS auf %1 und %2 setzen</translation>
    </message>
    <message>
        <source>active adapter</source>
        <translation>aktiver Adapter</translation>
    </message>
    <message>
        <source>manual: %1</source>
        <translation>manuell: %1</translation>
    </message>
    <message>
        <source>automatic / DHCP</source>
        <translation>automatisch / DHCP</translation>
    </message>
    <message>
        <source>Change DNS to %1?</source>
        <translation>DNS auf %1 ändern?</translation>
    </message>
    <message>
        <source>Change DNS</source>
        <translation>DNS ändern</translation>
    </message>
    <message>
        <source>The test recommends keeping your current DNS: no server was meaningfully faster.

</source>
        <translation>Der Test empfiehlt, Ihren aktuellen DNS zu behalten: Kein Server war deutlich schneller.

</translation>
    </message>
    <message>
        <source>This sets DNS on &quot;%1&quot; to %2 and %3.</source>
        <translation>Damit wird der DNS von „%1“ auf %2 und %3 gesetzt.</translation>
    </message>
    <message>
        <source> Your current settings (%1) are saved so you can restore them at any time.</source>
        <translation> Ihre aktuellen Einstellungen (%1) werden gesichert, damit Sie sie jederzeit wiederherstellen können.</translation>
    </message>
    <message>
        <source>manual DNS %1</source>
        <translation>manueller DNS %1</translation>
    </message>
    <message>
        <source>automatic DNS (DHCP)</source>
        <translation>automatischer DNS (DHCP)</translation>
    </message>
    <message>
        <source>Restore previous DNS?</source>
        <translation>Vorherigen DNS wiederherstellen?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Restore %1. </source>
        <translation>%1 wiederherstellen. </translation>
    </message>
    <message>
        <source>Median of 5 real lookups per server, sent directly (OS cache bypassed). DNS speed affects how fast connections start, not download speed.</source>
        <translation>Median aus 5 echten Abfragen je Server, direkt gesendet (am Cache des Systems vorbei). Die DNS-Geschwindigkeit bestimmt, wie schnell Verbindungen beginnen, nicht das Download-Tempo.</translation>
    </message>
    <message>
        <source>DNS performance</source>
        <translation>DNS-Leistung</translation>
    </message>
    <message>
        <source>%1 DNS</source>
        <translation>%1 DNS</translation>
    </message>
    <message>
        <source>DNS change failed: </source>
        <translation>DNS-Änderung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>DNS results</source>
        <translation>DNS-Ergebnisse</translation>
    </message>
    <message>
        <source>DNS restore failed: </source>
        <translation>DNS-Wiederherstellung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>DNS test: </source>
        <translation>DNS-Test: </translation>
    </message>
    <message>
        <source>Active network adapter not found.</source>
        <translation>Aktiver Netzwerkadapter nicht gefunden.</translation>
    </message>
    <message>
        <source>You are on a metered connection. The speed test downloads and uploads up to %1 MB of test data from %2 (limit adjustable in Settings).</source>
        <translation>Sie nutzen eine getaktete Verbindung. Der Tempotest lädt bis zu %1 MB Testdaten von %2 herunter und hoch (Grenze in den Einstellungen änderbar).</translation>
    </message>
    <message>
        <source>Use metered connection?</source>
        <translation>Getaktete Verbindung nutzen?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Speed test issue: </source>
        <translation>Problem beim Tempotest: </translation>
    </message>
    <message>
        <source>Use mobile data?</source>
        <translation>Mobile Daten nutzen?</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Link rate</source>
        <translation>Verbindungstempo</translation>
    </message>
    <message>
        <source>Metered</source>
        <translation>Getaktet</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>Lokale IP</translation>
    </message>
    <message>
        <source>Gateway (router)</source>
        <translation>Gateway (Router)</translation>
    </message>
    <message>
        <source>DNS servers</source>
        <translation>DNS-Server</translation>
    </message>
    <message>
        <source>DNS mode</source>
        <translation>DNS-Modus</translation>
    </message>
    <message>
        <source>OS says internet</source>
        <translation>System meldet Internet</translation>
    </message>
    <message>
        <source>Router ping</source>
        <translation>Router-Ping</translation>
    </message>
    <message>
        <source>HTTP check</source>
        <translation>HTTP-Prüfung</translation>
    </message>
</context>
<context>
    <name>DnsDialog</name>
    <message>
        <source>%1 ms uncached</source>
        <translation>%1 ms ohne Cache</translation>
    </message>
    <message>
        <source>A fresh name this server had not looked up before, so it had to ask the internet: how long a first visit to a new site waits.</source>
        <translation>Ein neuer Name, den dieser Server noch nicht nachgeschlagen hatte, also musste er im Internet fragen: So lange wartet ein erster Besuch auf einer neuen Seite.</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>Current (system)</source>
        <translation>Aktuell (System)</translation>
    </message>
    <message>
        <source>Smart Adaptive</source>
        <translation>Automatisch angepasst</translation>
    </message>
    <message>
        <source>Manual %1s</source>
        <translation>Manuell %1s</translation>
    </message>
    <message>
        <source>, passive: no outbound checks</source>
        <translation>, passiv: keine ausgehenden Prüfungen</translation>
    </message>
    <message>
        <source>Monitoring started (%1%2).</source>
        <translation>Überwachung gestartet (%1%2).</translation>
    </message>
    <message>
        <source>Could not start background notification: %1</source>
        <translation>Hintergrundbenachrichtigung konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>Monitoring stopped. No further requests will be sent.</source>
        <translation>Überwachung beendet. Es werden keine weiteren Anfragen gesendet.</translation>
    </message>
    <message>
        <source>Captive portal detected: sign in to this network.</source>
        <translation>Anmeldeportal erkannt: Melden Sie sich in diesem Netzwerk an.</translation>
    </message>
    <message>
        <source>Connection lost. Pausing checks to every %1s.</source>
        <translation>Verbindung verloren. Geprüft wird nur noch alle %1s.</translation>
    </message>
    <message>
        <source>Connection restored after %1s.</source>
        <translation>Verbindung nach %1s wiederhergestellt.</translation>
    </message>
    <message>
        <source> (traffic %1 kbps)</source>
        <translation> (Datenverkehr %1 kbps)</translation>
    </message>
    <message>
        <source> (loss %1, jitter %2)</source>
        <translation> (Verlust %1, Jitter %2)</translation>
    </message>
    <message>
        <source>Running diagnostics: router ping + DNS response time.</source>
        <translation>Diagnose läuft: Router-Ping + DNS-Antwortzeit.</translation>
    </message>
    <message>
        <source>Router ping unavailable on this device.</source>
        <translation>Router-Ping ist auf diesem Gerät nicht verfügbar.</translation>
    </message>
    <message>
        <source>Router %1 did not answer ping (many routers block it; not proof of a fault).</source>
        <translation>Router %1 hat nicht auf Ping geantwortet (viele Router blockieren ihn; kein Beweis für einen Fehler).</translation>
    </message>
    <message>
        <source>Router %1: %2 ms avg, %3% loss.</source>
        <translation>Router %1: %2 ms im Schnitt, %3% Verlust.</translation>
    </message>
    <message>
        <source>DNS %1 did not answer within 2 s.</source>
        <translation>DNS %1 hat nicht innerhalb von 2 s geantwortet.</translation>
    </message>
    <message>
        <source>DNS %1 answered in %2 ms.</source>
        <translation>DNS %1 hat in %2 ms geantwortet.</translation>
    </message>
    <message>
        <source>System traffic counters unavailable: busy/idle detection disabled.</source>
        <translation>Datenzähler des Systems nicht verfügbar: Erkennung von Last/Ruhe ausgeschaltet.</translation>
    </message>
    <message>
        <source>Speed test started (budget %1 MB max).</source>
        <translation>Tempotest gestartet (höchstens %1 MB).</translation>
    </message>
    <message>
        <source>Speed test cancelled (used %1 MB). No result kept.</source>
        <translation>Tempotest abgebrochen (%1 MB verbraucht). Kein Ergebnis gespeichert.</translation>
    </message>
    <message>
        <source>upload counted as sent</source>
        <translation>Upload als gesendet gezählt</translation>
    </message>
    <message>
        <source>Speed: down %1, up %2, used %3 MB%4.</source>
        <translation>Tempo: Download %1, Upload %2, %3 MB verbraucht%4.</translation>
    </message>
    <message>
        <source>DNS test cancelled. No result kept.</source>
        <translation>DNS-Test abgebrochen. Kein Ergebnis gespeichert.</translation>
    </message>
    <message>
        <source> Faster option: %1.</source>
        <translation> Schnellere Wahl: %1.</translation>
    </message>
    <message>
        <source> Current DNS is fine.</source>
        <translation> Der aktuelle DNS ist in Ordnung.</translation>
    </message>
    <message>
        <source>DNS test: %1.%2</source>
        <translation>DNS-Test: %1.%2</translation>
    </message>
    <message>
        <source>Sign-in page gone: the network answers the check normally again.</source>
        <translation>Anmeldeseite verschwunden: Das Netzwerk beantwortet die Prüfung wieder normal.</translation>
    </message>
    <message>
        <source>Engine error (recovered): %1</source>
        <translation>Fehler im Messkern (behoben): %1</translation>
    </message>
    <message>
        <source>Engine error (recovered): </source>
        <translation>Fehler im Messkern (behoben): </translation>
    </message>
    <message>
        <source>This network wants you to sign in (a captive portal) before it lets traffic through. Open the sign-in page and sign in; checks notice when it is done.</source>
        <translation>Dieses Netzwerk verlangt eine Anmeldung (Anmeldeportal), bevor es Datenverkehr durchlässt. Öffnen Sie die Anmeldeseite und melden Sie sich an; die Prüfungen bemerken, wenn es erledigt ist.</translation>
    </message>
    <message>
        <source>No connection. Check that %1 is on, then try reconnecting or restarting your router.</source>
        <translation>Keine Verbindung. Prüfen Sie, ob %1 eingeschaltet ist, und verbinden Sie sich dann neu oder starten Sie den Router neu.</translation>
    </message>
    <message>
        <source>The OS reports no internet on this network. You may need to sign in (captive portal).</source>
        <translation>Das System meldet kein Internet in diesem Netzwerk. Eventuell müssen Sie sich anmelden (Anmeldeportal).</translation>
    </message>
    <message>
        <source>Packet loss is %1% over the last %2 probes. Try reconnecting to the network.</source>
        <translation>Der Paketverlust liegt bei %1% über die letzten %2 Messungen. Verbinden Sie sich neu mit dem Netzwerk.</translation>
    </message>
    <message>
        <source>Wi-Fi signal is weak (%1%). Move closer to the router or use the 5 GHz band.</source>
        <translation>Das WLAN-Signal ist schwach (%1%). Gehen Sie näher an den Router oder nutzen Sie das 5-GHz-Band.</translation>
    </message>
    <message>
        <source>A wired connection or a less crowded Wi-Fi channel usually helps.</source>
        <translation>Ein Kabel oder ein weniger belegter WLAN-Kanal hilft meistens.</translation>
    </message>
    <message>
        <source>Jitter is %1 ms. Calls and games may stutter. %2</source>
        <translation>Der Jitter liegt bei %1 ms. Anrufe und Spiele können ruckeln. %2</translation>
    </message>
    <message>
        <source>Your router itself answers slowly (%1 ms, %2% loss): the problem is on your local network, not the ISP.</source>
        <translation>Ihr Router selbst antwortet langsam (%1 ms, %2% Verlust): Das Problem liegt in Ihrem Heimnetz, nicht beim Anbieter.</translation>
    </message>
    <message>
        <source>Local network is fine (router %1 ms) but internet latency is %2 ms: the delay is beyond your router (ISP or route).</source>
        <translation>Das Heimnetz ist in Ordnung (Router %1 ms), aber die Internetlatenz beträgt %2 ms: Die Verzögerung liegt hinter Ihrem Router (Anbieter oder Route).</translation>
    </message>
    <message>
        <source>Other apps are using a lot of bandwidth. Latency rises under load; pause large downloads if a call or game feels laggy.</source>
        <translation>Andere Apps nutzen viel Bandbreite. Unter Last steigt die Latenz; pausieren Sie große Downloads, wenn ein Anruf oder Spiel hakt.</translation>
    </message>
    <message>
        <source>%1 DNS answered in %2 ms, faster than your current DNS. Consider switching (DNS only affects lookup time, not download speed).</source>
        <translation>Der DNS von %1 hat in %2 ms geantwortet, schneller als Ihr aktueller DNS. Ein Wechsel lohnt sich vielleicht (DNS beeinflusst nur die Namensauflösung, nicht das Download-Tempo).</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Transfer cancelled</source>
        <translation>Übertragung abgebrochen</translation>
    </message>
    <message>
        <source>Unsupported URL scheme &quot;%1&quot;</source>
        <translation>Nicht unterstütztes URL-Schema „%1“</translation>
    </message>
    <message>
        <source>URL without a host</source>
        <translation>URL ohne Host</translation>
    </message>
    <message>
        <source>No connection within %1 s</source>
        <translation>Keine Verbindung innerhalb von %1 s</translation>
    </message>
    <message>
        <source>Connection closed during set-up</source>
        <translation>Verbindung beim Aufbau geschlossen</translation>
    </message>
    <message>
        <source>Connection closed during the upload</source>
        <translation>Verbindung während des Uploads geschlossen</translation>
    </message>
    <message>
        <source>Connection closed before a reply</source>
        <translation>Verbindung vor einer Antwort geschlossen</translation>
    </message>
    <message>
        <source>Connection closed inside the reply head</source>
        <translation>Verbindung im Kopf der Antwort geschlossen</translation>
    </message>
    <message>
        <source>Connection closed before the body was complete</source>
        <translation>Verbindung geschlossen, bevor die Daten vollständig waren</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>download: </source>
        <translation>Download: </translation>
    </message>
    <message>
        <source>download: unknown failure</source>
        <translation>Download: unbekannter Fehler</translation>
    </message>
    <message>
        <source>upload: </source>
        <translation>Upload: </translation>
    </message>
    <message>
        <source>upload: unknown failure</source>
        <translation>Upload: unbekannter Fehler</translation>
    </message>
    <message>
        <source>Network changed: %1 -&gt; %2.</source>
        <translation>Netzwerk gewechselt: %1 -&gt; %2.</translation>
    </message>
    <message>
        <source>mobile data</source>
        <translation>mobile Daten</translation>
    </message>
    <message>
        <source>Wi-Fi / cable</source>
        <translation>WLAN / Kabel</translation>
    </message>
    <message>
        <source>State %1 -&gt; %2%3.</source>
        <translation>Zustand %1 -&gt; %2%3.</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>History is not kept: %1</source>
        <translation>Der Verlauf wird nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>History is not kept: %1 could not be set aside (%2).</source>
        <translation>Der Verlauf wird nicht gespeichert: %1 konnte nicht beiseitegelegt werden (%2).</translation>
    </message>
    <message>
        <source>History file kept aside as %1 (%2); a new history was started.</source>
        <translation>Verlaufsdatei als %1 beiseitegelegt (%2); ein neuer Verlauf wurde begonnen.</translation>
    </message>
    <message>
        <source>History is written again.</source>
        <translation>Der Verlauf wird wieder geschrieben.</translation>
    </message>
    <message>
        <source>History could not be written: %1</source>
        <translation>Der Verlauf konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>er ist abgestürzt</translation>
    </message>
    <message>
        <source>it ended with code %1</source>
        <translation>er endete mit Code %1</translation>
    </message>
    <message>
        <source>History writer is behind: the oldest unwritten checks were dropped to keep memory in bounds.</source>
        <translation>Der Verlaufsschreiber hängt hinterher: Die ältesten ungeschriebenen Prüfungen wurden verworfen, um den Speicher zu begrenzen.</translation>
    </message>
    <message>
        <source>History writer answered with %1; it is started again.</source>
        <translation>Der Verlaufsschreiber antwortete mit %1; er wird neu gestartet.</translation>
    </message>
    <message>
        <source>History could not be cleared: %1</source>
        <translation>Der Verlauf konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>History writer stopped (%1); it is started again in %2 s.</source>
        <translation>Der Verlaufsschreiber wurde beendet (%1); er startet in %2 s neu.</translation>
    </message>
    <message>
        <source>History writer could not be started (%1); the program writes the history itself.</source>
        <translation>Der Verlaufsschreiber konnte nicht gestartet werden (%1); das Programm schreibt den Verlauf selbst.</translation>
    </message>
    <message>
        <source>History writer did not finish in time; it was stopped.</source>
        <translation>Der Verlaufsschreiber wurde nicht rechtzeitig fertig; er wurde beendet.</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 Tage</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 Tage</translation>
    </message>
    <message>
        <source>%1 to %2 %3</source>
        <translation>%1 bis %2 %3</translation>
    </message>
    <message>
        <source>%1 %2 to %3 %4</source>
        <translation>%1 %2 bis %3 %4</translation>
    </message>
    <message>
        <source>Your router answered quickly: the trouble was beyond it, with the provider or the route.</source>
        <translation>Ihr Router antwortete schnell: Das Problem lag dahinter, beim Anbieter oder auf dem Weg.</translation>
    </message>
    <message>
        <source>Your router did not answer pings (many block them), so the cause is not known.</source>
        <translation>Ihr Router antwortete nicht auf Pings (viele blockieren sie), daher ist die Ursache unbekannt.</translation>
    </message>
    <message>
        <source>Your router could not be checked.</source>
        <translation>Ihr Router konnte nicht geprüft werden.</translation>
    </message>
    <message>
        <source>Your router answered slowly or lost pings: the trouble was in your home network.</source>
        <translation>Ihr Router antwortete langsam oder verlor Pings: Das Problem lag in Ihrem Heimnetz.</translation>
    </message>
    <message>
        <source>No diagnosis ran: there was no connection to test.</source>
        <translation>Keine Diagnose gelaufen: Es gab keine Verbindung zum Testen.</translation>
    </message>
    <message>
        <source>No diagnosis ran.</source>
        <translation>Keine Diagnose gelaufen.</translation>
    </message>
    <message>
        <source> Path trace: </source>
        <translation> Wegverfolgung: </translation>
    </message>
    <message>
        <source>Colours: normal green, idle blue, busy amber, unstable orange, offline red; empty: not monitored</source>
        <translation>Farben: normal grün, ruhig blau, ausgelastet bernstein, instabil orange, offline rot; leer: nicht überwacht</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show the last %1</source>
        <translation>Die letzten %1 zeigen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Open the saved report</source>
        <translation>Den gespeicherten Bericht öffnen</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>State timeline</source>
        <translation>Zustandsverlauf</translation>
    </message>
    <message>
        <source>Connection states</source>
        <translation>Verbindungszustände</translation>
    </message>
    <message>
        <source>Latency chart</source>
        <translation>Latenzdiagramm</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenz</translation>
    </message>
    <message>
        <source>Outages and unstable periods</source>
        <translation>Ausfälle und instabile Zeiten</translation>
    </message>
    <message>
        <source>Speed tests chart</source>
        <translation>Diagramm der Tempotests</translation>
    </message>
    <message>
        <source>Speed tests</source>
        <translation>Tempotests</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>DNS-Tests</translation>
    </message>
    <message>
        <source>Could not open %1. Open it from your file manager.</source>
        <translation>%1 konnte nicht geöffnet werden. Öffnen Sie die Datei im Dateimanager.</translation>
    </message>
    <message>
        <source>History could not be shown: </source>
        <translation>Der Verlauf konnte nicht angezeigt werden: </translation>
    </message>
    <message>
        <source>Reading the last %1…</source>
        <translation>Lese die letzten %1…</translation>
    </message>
    <message>
        <source>Nothing was recorded in the last %1. While monitoring runs, every check is kept here, and this summary fills in after the first one.</source>
        <translation>In den letzten %1 wurde nichts aufgezeichnet. Während die Überwachung läuft, wird jede Prüfung hier gespeichert, und diese Zusammenfassung füllt sich nach der ersten.</translation>
    </message>
    <message>
        <source>The states of the connection appear here as coloured bands once monitoring has run (press START BOOST on the dashboard).</source>
        <translation>Die Zustände der Verbindung erscheinen hier als farbige Bänder, sobald die Überwachung gelaufen ist (drücken Sie BOOST STARTEN in der Übersicht).</translation>
    </message>
    <message>
        <source>Latency per half hour (per 3 or 12 hours in the longer ranges) appears here after the first checks.</source>
        <translation>Die Latenz pro halbe Stunde (pro 3 oder 12 Stunden in den längeren Zeiträumen) erscheint hier nach den ersten Prüfungen.</translation>
    </message>
    <message>
        <source>Outages and unstable periods are listed here, with what the diagnosis found, as they happen.</source>
        <translation>Ausfälle und instabile Zeiten werden hier aufgeführt, mit dem Befund der Diagnose, sobald sie auftreten.</translation>
    </message>
    <message>
        <source>No outages or unstable periods in the last %1.</source>
        <translation>Keine Ausfälle oder instabilen Zeiten in den letzten %1.</translation>
    </message>
    <message>
        <source>No speed tests in the last %1. Run one from the dashboard and its result appears here against your best.</source>
        <translation>Keine Tempotests in den letzten %1. Starten Sie einen in der Übersicht, und sein Ergebnis erscheint hier neben Ihrem besten.</translation>
    </message>
    <message>
        <source>No DNS tests in the last %1. Run one from the dashboard and each resolver&apos;s answer time appears here.</source>
        <translation>Keine DNS-Tests in den letzten %1. Starten Sie einen in der Übersicht, und die Antwortzeit jedes DNS-Servers erscheint hier.</translation>
    </message>
    <message>
        <source>Save history report</source>
        <translation>Verlaufsbericht speichern</translation>
    </message>
    <message>
        <source>History report could not be saved: </source>
        <translation>Verlaufsbericht konnte nicht gespeichert werden: </translation>
    </message>
    <message>
        <source>Report saved: %1</source>
        <translation>Bericht gespeichert: %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Saving report…</source>
        <translation>Speichere Bericht…</translation>
    </message>
    <message>
        <source>A report is already being saved. Wait until it is done.</source>
        <translation>Es wird bereits ein Bericht gespeichert. Warten Sie, bis er fertig ist.</translation>
    </message>
    <message>
        <source>History report saved: %1.</source>
        <translation>Verlaufsbericht gespeichert: %1.</translation>
    </message>
    <message>
        <source>Report saved: %1 and its CSV.</source>
        <translation>Bericht gespeichert: %1 und seine CSV-Datei.</translation>
    </message>
    <message>
        <source>Report saved: %1.</source>
        <translation>Bericht gespeichert: %1.</translation>
    </message>
    <message>
        <source>None in this range.</source>
        <translation>Keine in diesem Zeitraum.</translation>
    </message>
    <message>
        <source>Pelinor connection history</source>
        <translation>Pelinor-Verbindungsverlauf</translation>
    </message>
    <message>
        <source>The last %1: %2 to %3 (local time)</source>
        <translation>Die letzten %1: %2 bis %3 (Ortszeit)</translation>
    </message>
    <message>
        <source>Nothing was recorded in this range.</source>
        <translation>In diesem Zeitraum wurde nichts aufgezeichnet.</translation>
    </message>
    <message>
        <source>Green normal, blue idle, amber busy, orange unstable, red offline; dark grey: not monitored.</source>
        <translation>Grün normal, blau ruhig, bernstein ausgelastet, orange instabil, rot offline; dunkelgrau: nicht überwacht.</translation>
    </message>
    <message>
        <source>Began</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>Lasted</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>What the diagnosis found</source>
        <translation>Befund der Diagnose</translation>
    </message>
    <message>
        <source>Outage</source>
        <translation>Ausfall</translation>
    </message>
    <message>
        <source>Unstable</source>
        <translation>Instabil</translation>
    </message>
    <message>
        <source> (still going)</source>
        <translation> (dauert an)</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Against the best download</source>
        <translation>Im Vergleich zum besten Download</translation>
    </message>
    <message>
        <source>Latency under load</source>
        <translation>Latenz unter Last</translation>
    </message>
    <message>
        <source>Path traces</source>
        <translation>Wegverfolgungen</translation>
    </message>
    <message>
        <source>%1, to %2 port %3%4</source>
        <translation>%1, zu %2 Port %3%4</translation>
    </message>
    <message>
        <source> (the target did not answer)</source>
        <translation> (das Ziel hat nicht geantwortet)</translation>
    </message>
    <message>
        <source>Hop</source>
        <translation>Hop</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Belongs to</source>
        <translation>Gehört zu</translation>
    </message>
    <message>
        <source>Probes lost</source>
        <translation>Verlorene Messungen</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>Slowest</source>
        <translation>Langsamste</translation>
    </message>
    <message>
        <source>The report could not be written: no room for a temporary file. Free some disk space and save again.</source>
        <translation>Der Bericht konnte nicht geschrieben werden: kein Platz für eine temporäre Datei. Geben Sie Speicherplatz frei und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be started. Save it again.</source>
        <translation>Der Bericht konnte nicht geschrieben werden: Das PDF konnte nicht begonnen werden. Speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be finished. Save it again.</source>
        <translation>Der Bericht konnte nicht geschrieben werden: Das PDF konnte nicht fertiggestellt werden. Speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be read back. Save it again.</source>
        <translation>Der Bericht konnte nicht geschrieben werden: Das PDF konnte nicht zurückgelesen werden. Speichern Sie erneut.</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>%1 of %2 (%3%)</source>
        <translation>%1 von %2 (%3%)</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>PDF-Bericht (*.pdf)</translation>
    </message>
    <message>
        <source>CSV data (*.csv)</source>
        <translation>CSV-Daten (*.csv)</translation>
    </message>
    <message>
        <source>PDF report and CSV data (*.pdf *.csv)</source>
        <translation>PDF-Bericht und CSV-Daten (*.pdf *.csv)</translation>
    </message>
    <message>
        <source>Could not save %1. Choose a folder you can write to and save again.</source>
        <translation>%1 konnte nicht gespeichert werden. Wählen Sie einen Ordner, in den Sie schreiben dürfen, und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>still going </source>
        <translation>dauert an </translation>
    </message>
    <message>
        <source>to %1 port %2: %3</source>
        <translation>zu %1 Port %2: %3</translation>
    </message>
    <message>
        <source>hop %1 %2 (%3): %4 lost, median %5, slowest %6</source>
        <translation>Hop %1 %2 (%3): %4 verloren, Median %5, langsamste %6</translation>
    </message>
    <message>
        <source>down %1, up %2%3%4</source>
        <translation>Download %1, Upload %2%3%4</translation>
    </message>
    <message>
        <source>; under load </source>
        <translation>; unter Last </translation>
    </message>
    <message>
        <source>%1 %2; %3 failed</source>
        <translation>%1 %2; %3 fehlgeschlagen</translation>
    </message>
    <message>
        <source>The report was not saved: the History page was closed while it was being written.</source>
        <translation>Der Bericht wurde nicht gespeichert: Die Verlaufsseite wurde geschlossen, während er geschrieben wurde.</translation>
    </message>
    <message>
        <source> Mbps</source>
        <translation> Mbps</translation>
    </message>
    <message>
        <source>Network: %1.</source>
        <translation>Netzwerk: %1.</translation>
    </message>
    <message>
        <source>Networks: %1.</source>
        <translation>Netzwerke: %1.</translation>
    </message>
    <message>
        <source>Monitored: %1 of the last %2; connected %3% of it.</source>
        <translation>Überwacht: %1 der letzten %2; davon %3% verbunden.</translation>
    </message>
    <message>
        <source>Outages: none.</source>
        <translation>Ausfälle: keine.</translation>
    </message>
    <message>
        <source>Outages: %1, %2 in total.</source>
        <translation>Ausfälle: %1, insgesamt %2.</translation>
    </message>
    <message>
        <source>Worst hour: %1, %2% of checks lost.</source>
        <translation>Schlechteste Stunde: %1, %2% der Prüfungen verloren.</translation>
    </message>
    <message>
        <source>Worst hour: no check was lost.</source>
        <translation>Schlechteste Stunde: Keine Prüfung ging verloren.</translation>
    </message>
    <message>
        <source>Latency: median %1 ms; %2% of checks lost.</source>
        <translation>Latenz: Median %1 ms; %2% der Prüfungen verloren.</translation>
    </message>
    <message>
        <source>Speed tests: none in this range.</source>
        <translation>Tempotests: keine in diesem Zeitraum.</translation>
    </message>
    <message>
        <source>Speed tests: %1; latest down %2 (best %3), up %4 (best %5).</source>
        <translation>Tempotests: %1; zuletzt Download %2 (bester %3), Upload %4 (bester %5).</translation>
    </message>
    <message>
        <source>%1 %2 ms</source>
        <translation>%1 %2 ms</translation>
    </message>
    <message>
        <source>%1 did not answer</source>
        <translation>%1 hat nicht geantwortet</translation>
    </message>
    <message>
        <source> (%1 failed)</source>
        <translation> (%1 fehlgeschlagen)</translation>
    </message>
    <message>
        <source>%1  Under load %2.</source>
        <translation>%1  Unter Last %2.</translation>
    </message>
    <message>
        <source>NOT MONITORED</source>
        <translation>NICHT ÜBERWACHT</translation>
    </message>
    <message>
        <source>best</source>
        <translation>Bester</translation>
    </message>
    <message>
        <source>median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>95th percentile</source>
        <translation>95. Perzentil</translation>
    </message>
    <message>
        <source>lost checks</source>
        <translation>verlorene Prüfungen</translation>
    </message>
</context>
<context>
    <name>HistoryCsv</name>
    <message>
        <source>%1 checks, %2 of %3 probes lost, fastest %4, slowest %5</source>
        <translation>%1 Prüfungen, %2 von %3 Messungen verloren, schnellste %4, langsamste %5</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Checkups</source>
        <translation>Check-ups</translation>
    </message>
    <message>
        <source>Outages and unstable periods</source>
        <translation>Ausfälle und instabile Zeiten</translation>
    </message>
    <message>
        <source>Latency during speed tests</source>
        <translation>Latenz während der Tempotests</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>DNS-Tests</translation>
    </message>
</context>
<context>
    <name>HistoryReport</name>
    <message>
        <source>Checkups</source>
        <translation>Check-ups</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>Advice</source>
        <translation>Rat</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Old checks could not be rolled up: %1</source>
        <translation>Alte Prüfungen konnten nicht zusammengefasst werden: %1</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>Prüfschritte</translation>
    </message>
    <message>
        <source>state changes</source>
        <translation>Zustandswechsel</translation>
    </message>
    <message>
        <source>diagnoses</source>
        <translation>Diagnosen</translation>
    </message>
    <message>
        <source>speed tests</source>
        <translation>Tempotests</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>DNS-Tests</translation>
    </message>
    <message>
        <source>outages</source>
        <translation>Ausfälle</translation>
    </message>
    <message>
        <source>traces</source>
        <translation>Wegverfolgungen</translation>
    </message>
    <message>
        <source>networks</source>
        <translation>Netzwerke</translation>
    </message>
    <message>
        <source>checkups</source>
        <translation>Check-ups</translation>
    </message>
    <message>
        <source>the writer stopped on it</source>
        <translation>der Schreiber blieb daran hängen</translation>
    </message>
    <message>
        <source>History left out a batch of %1 bytes (%2) that could not be written: %3. What came after it was kept.</source>
        <translation>Der Verlauf hat einen Block von %1 Bytes (%2) ausgelassen, der nicht geschrieben werden konnte: %3. Was danach kam, wurde gespeichert.</translation>
    </message>
    <message>
        <source>no rows</source>
        <translation>keine Zeilen</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>History writer could not roll up old checks: %1</source>
        <translation>Der Verlaufsschreiber konnte alte Prüfungen nicht zusammenfassen: %1</translation>
    </message>
</context>
<context>
    <name>NetState</name>
    <message>
        <source>STOPPED</source>
        <translation>GESTOPPT</translation>
    </message>
    <message>
        <source>IDLE</source>
        <translation>RUHIG</translation>
    </message>
    <message>
        <source>NORMAL</source>
        <translation>NORMAL</translation>
    </message>
    <message>
        <source>BUSY</source>
        <translation>AUSGELASTET</translation>
    </message>
    <message>
        <source>UNSTABLE</source>
        <translation>INSTABIL</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>OFFLINE</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Sign-in needed</source>
        <translation>Anmeldung nötig</translation>
    </message>
    <message>
        <source>This network wants you to sign in before it lets traffic through. Open the sign-in page from the Pelinor window.</source>
        <translation>Dieses Netzwerk verlangt eine Anmeldung, bevor es Datenverkehr durchlässt. Öffnen Sie die Anmeldeseite im Pelinor-Fenster.</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>No answer from the internet since %1.</source>
        <translation>Seit %1 keine Antwort aus dem Internet.</translation>
    </message>
    <message>
        <source>Connection restored</source>
        <translation>Verbindung wiederhergestellt</translation>
    </message>
    <message>
        <source>The connection was down for %1.</source>
        <translation>Die Verbindung war %1 lang unterbrochen.</translation>
    </message>
    <message>
        <source>Connection unstable</source>
        <translation>Verbindung instabil</translation>
    </message>
    <message>
        <source>Your home network is fine (%1) but the internet is not: the trouble lies with your provider or the route.</source>
        <translation>Ihr Heimnetz ist in Ordnung (%1), das Internet aber nicht: Das Problem liegt bei Ihrem Anbieter oder auf dem Weg.</translation>
    </message>
</context>
<context>
    <name>Path</name>
    <message>
        <source>at your router</source>
        <translation>an Ihrem Router</translation>
    </message>
    <message>
        <source>on your Wi-Fi</source>
        <translation>in Ihrem WLAN</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>your router</source>
        <translation>Ihr Router</translation>
    </message>
    <message>
        <source>your Wi-Fi</source>
        <translation>Ihr WLAN</translation>
    </message>
    <message>
        <source>your provider&apos;s access network</source>
        <translation>das Zugangsnetz Ihres Anbieters</translation>
    </message>
    <message>
        <source>your provider&apos;s network</source>
        <translation>das Netz Ihres Anbieters</translation>
    </message>
    <message>
        <source>the internet beyond your provider</source>
        <translation>das Internet hinter Ihrem Anbieter</translation>
    </message>
    <message>
        <source>%1, slow to answer pings (normal for many routers)</source>
        <translation>%1, antwortet langsam auf Pings (bei vielen Routern normal)</translation>
    </message>
    <message>
        <source>%1, does not answer pings (normal for many routers)</source>
        <translation>%1, antwortet nicht auf Pings (bei vielen Routern normal)</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Nothing along the path to %1 answered the trace.</source>
        <translation>Nichts auf dem Weg zu %1 hat auf die Verfolgung geantwortet.</translation>
    </message>
    <message>
        <source>Too few answers to say where the trouble starts (%1 of the %2 a hop needs).</source>
        <translation>Zu wenige Antworten, um zu sagen, wo das Problem beginnt (%1 der %2, die ein Hop braucht).</translation>
    </message>
    <message>
        <source>likely </source>
        <translation>wahrscheinlich </translation>
    </message>
    <message>
        <source>Hop %1 is slow to answer pings (normal for many routers).</source>
        <translation>Hop %1 antwortet langsam auf Pings (bei vielen Routern normal).</translation>
    </message>
    <message>
        <source>Hops %1 are slow to answer pings (normal for many routers).</source>
        <translation>Die Hops %1 antworten langsam auf Pings (bei vielen Routern normal).</translation>
    </message>
    <message>
        <source> The target did not answer; the path is seen up to hop %1.</source>
        <translation> Das Ziel hat nicht geantwortet; der Weg ist bis Hop %1 sichtbar.</translation>
    </message>
    <message>
        <source>No loss or delay that carries on along the path to %1 (%2 hops).</source>
        <translation>Kein Verlust und keine Verzögerung, die sich auf dem Weg zu %1 fortsetzt (%2 Hops).</translation>
    </message>
    <message>
        <source> The losses the checks saw came and went while the path was traced.</source>
        <translation> Die Verluste, die die Prüfungen sahen, kamen und gingen während der Verfolgung.</translation>
    </message>
    <message>
        <source>%1% lost at the end</source>
        <translation>%1% am Ende verloren</translation>
    </message>
    <message>
        <source>+%1 ms from there to the end</source>
        <translation>+%1 ms von dort bis zum Ende</translation>
    </message>
    <message>
        <source>The losses %1start %2 (hop %3) and carry on to the end of the path (%4).</source>
        <translation>Die Verluste beginnen %1%2 (Hop %3) und setzen sich bis zum Ende des Wegs fort (%4).</translation>
    </message>
    <message>
        <source>The delay %1starts %2 (hop %3) and carries on to the end of the path (%4).</source>
        <translation>Die Verzögerung beginnt %1%2 (Hop %3) und setzt sich bis zum Ende des Wegs fort (%4).</translation>
    </message>
    <message>
        <source> The problem is on your local network.</source>
        <translation> Das Problem liegt in Ihrem Heimnetz.</translation>
    </message>
    <message>
        <source>the losses</source>
        <translation>die Verluste</translation>
    </message>
    <message>
        <source>the delay</source>
        <translation>die Verzögerung</translation>
    </message>
    <message>
        <source>%1 start on your Wi-Fi (signal %2%). Move closer to the router, use the 5 GHz band or a cable.</source>
        <translation>%1 beginnen in Ihrem WLAN (Signal %2%). Gehen Sie näher an den Router, nutzen Sie das 5-GHz-Band oder ein Kabel.</translation>
    </message>
    <message>
        <source>The losses</source>
        <translation>Die Verluste</translation>
    </message>
    <message>
        <source>The delays</source>
        <translation>Die Verzögerungen</translation>
    </message>
    <message>
        <source>%1 start at your router (hop 1). Restart the router; if it keeps happening, connect by cable to see whether the router or the link to it is at fault.</source>
        <translation>%1 beginnen an Ihrem Router (Hop 1). Starten Sie den Router neu; wenn es weiter passiert, verbinden Sie sich per Kabel, um zu sehen, ob der Router oder die Verbindung zu ihm schuld ist.</translation>
    </message>
    <message>
        <source>Your router and Wi-Fi are fine; </source>
        <translation>Ihr Router und Ihr WLAN sind in Ordnung; </translation>
    </message>
    <message>
        <source>Your router is fine; </source>
        <translation>Ihr Router ist in Ordnung; </translation>
    </message>
    <message>
        <source>%1 start %2 (hop %3). Save a report for your provider from History.</source>
        <translation>%1 beginnen %2 (Hop %3). Speichern Sie im Verlauf einen Bericht für Ihren Anbieter.</translation>
    </message>
    <message>
        <source>Your router and your provider&apos;s network look fine; %1 start beyond your provider (hop %2). There is little to change on your side; if it lasts, save a report from History.</source>
        <translation>Ihr Router und das Netz Ihres Anbieters sehen gut aus; %1 beginnen hinter Ihrem Anbieter (Hop %2). Auf Ihrer Seite lässt sich wenig ändern; wenn es anhält, speichern Sie im Verlauf einen Bericht.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>%1 could not be created</source>
        <translation>%1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>%1 is a link to nothing</source>
        <translation>%1 ist eine Verknüpfung ins Leere</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 can be written by other users</source>
        <translation>%1 kann von anderen Benutzern beschrieben werden</translation>
    </message>
    <message>
        <source>No valid DNS servers.</source>
        <translation>Keine gültigen DNS-Server.</translation>
    </message>
    <message>
        <source>Administrator permission was declined.</source>
        <translation>Die Administratorrechte wurden verweigert.</translation>
    </message>
    <message>
        <source>Command failed (exit %1).</source>
        <translation>Befehl fehlgeschlagen (Code %1).</translation>
    </message>
    <message>
        <source>No network interface has index %1.</source>
        <translation>Keine Netzwerkschnittstelle hat den Index %1.</translation>
    </message>
    <message>
        <source>Neither NetworkManager nor systemd-resolved runs here, so the DNS servers cannot be changed.</source>
        <translation>Hier laufen weder NetworkManager noch systemd-resolved, daher lassen sich die DNS-Server nicht ändern.</translation>
    </message>
    <message>
        <source>%1 did not answer in time; the change may still take effect.</source>
        <translation>%1 hat nicht rechtzeitig geantwortet; die Änderung kann trotzdem noch wirksam werden.</translation>
    </message>
    <message>
        <source>%1 did not answer in time; nothing was changed.</source>
        <translation>%1 hat nicht rechtzeitig geantwortet; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 refused the change (%2); nothing was changed.</source>
        <translation>%1 hat die Änderung abgelehnt (%2); nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The connection on %1 is no longer active; nothing was changed.</source>
        <translation>Die Verbindung auf %1 ist nicht mehr aktiv; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>NetworkManager stored the new DNS servers but could not apply them (%1); they take effect when the network reconnects.</source>
        <translation>NetworkManager hat die neuen DNS-Server gespeichert, konnte sie aber nicht anwenden (%1); sie gelten, sobald sich das Netzwerk neu verbindet.</translation>
    </message>
    <message>
        <source>systemd-resolved refused the change (%1).</source>
        <translation>systemd-resolved hat die Änderung abgelehnt (%1).</translation>
    </message>
    <message>
        <source>ipconfig /flushdns failed</source>
        <translation>ipconfig /flushdns fehlgeschlagen</translation>
    </message>
    <message>
        <source>This change lasts until the network reconnects.</source>
        <translation>Diese Änderung gilt, bis sich das Netzwerk neu verbindet.</translation>
    </message>
    <message>
        <source>This system keeps no DNS cache to flush.</source>
        <translation>Dieses System hat keinen DNS-Cache, der sich leeren ließe.</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Background checks are off, so nothing is sent now. The checkup sends a few hundred small test packets (under 100 KB).</source>
        <translation>Die Hintergrundprüfungen sind aus, daher wird gerade nichts gesendet. Der Check-up sendet einige hundert kleine Testpakete (unter 100 KB).</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>The program is closing.</source>
        <translation>Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>%1 (%2), %3 ms</source>
        <translation>%1 (%2), %3 ms</translation>
    </message>
    <message>
        <source>The saved DNS settings are incomplete and cannot be restored.</source>
        <translation>Die gesicherten DNS-Einstellungen sind unvollständig und können nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>The saved DNS settings belong to another network. Connect to it and restore again; nothing was changed.</source>
        <translation>Die gesicherten DNS-Einstellungen gehören zu einem anderen Netzwerk. Verbinden Sie sich damit und stellen Sie erneut wieder her; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The saved DNS settings belong to &quot;%1&quot;, which is not the active network. Connect to &quot;%1&quot; and restore again; nothing was changed.</source>
        <translation>Die gesicherten DNS-Einstellungen gehören zu „%1“, das nicht das aktive Netzwerk ist. Verbinden Sie sich mit „%1“ und stellen Sie erneut wieder her; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The network is no longer the active one; nothing was changed.</source>
        <translation>Das Netzwerk ist nicht mehr das aktive; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer the active network; nothing was changed.</source>
        <translation>„%1“ ist nicht mehr das aktive Netzwerk; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>another network</source>
        <translation>ein anderes Netzwerk</translation>
    </message>
    <message>
        <source>DNS is still changed on %1. Connect to it and restore its previous DNS first; nothing was changed.</source>
        <translation>Der DNS ist auf %1 noch geändert. Verbinden Sie sich damit und stellen Sie zuerst dessen vorherigen DNS wieder her; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>DNS change failed: </source>
        <translation>DNS-Änderung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>DNS restore failed: </source>
        <translation>DNS-Wiederherstellung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>The DNS backup could not be saved, so DNS was not changed: </source>
        <translation>Die DNS-Sicherung konnte nicht gespeichert werden, daher wurde der DNS nicht geändert: </translation>
    </message>
    <message>
        <source>Settings could not be saved: </source>
        <translation>Einstellungen konnten nicht gespeichert werden: </translation>
    </message>
    <message>
        <source>DNS changed to %1.</source>
        <translation>DNS auf %1 geändert.</translation>
    </message>
    <message>
        <source>DNS changed to %1. Run the DNS test again to compare.</source>
        <translation>DNS auf %1 geändert. Machen Sie den DNS-Test erneut, um zu vergleichen.</translation>
    </message>
    <message>
        <source>Previous DNS settings restored.</source>
        <translation>Vorherige DNS-Einstellungen wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Adaptive intervals (seconds between checks)</source>
        <translation>Anpassbare Abstände (Sekunden zwischen Prüfungen)</translation>
    </message>
    <message>
        <source>Detection thresholds</source>
        <translation>Erkennungsschwellen</translation>
    </message>
    <message>
        <source>Speed test data limits (download; upload is half)</source>
        <translation>Tempotest-Daten (Download; Upload die Hälfte)</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Ruhig</translation>
    </message>
    <message>
        <source>Network quiet</source>
        <translation>Netzwerk ruhig</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Regular monitoring</source>
        <translation>Normale Überwachung</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Ausgelastet</translation>
    </message>
    <message>
        <source>Other apps using bandwidth</source>
        <translation>Andere Apps nutzen Bandbreite</translation>
    </message>
    <message>
        <source>Unstable</source>
        <translation>Instabil</translation>
    </message>
    <message>
        <source>Diagnostic rate (first 20 probes)</source>
        <translation>Diagnosetakt (erste 20 Messungen)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Waiting for reconnection</source>
        <translation>Warten auf die Verbindung</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Manueller Modus</translation>
    </message>
    <message>
        <source>Fixed interval in Manual mode</source>
        <translation>Fester Abstand im manuellen Modus</translation>
    </message>
    <message>
        <source>Busy above (kbps)</source>
        <translation>Ausgelastet ab (kbps)</translation>
    </message>
    <message>
        <source>Other traffic that counts as busy</source>
        <translation>Fremder Datenverkehr, der als Last zählt</translation>
    </message>
    <message>
        <source>Idle below (kbps)</source>
        <translation>Ruhig unter (kbps)</translation>
    </message>
    <message>
        <source>Traffic that counts as idle</source>
        <translation>Datenverkehr, der als Ruhe zählt</translation>
    </message>
    <message>
        <source>Jitter (ms)</source>
        <translation>Jitter (ms)</translation>
    </message>
    <message>
        <source>Unstable above this jitter</source>
        <translation>Instabil über diesem Jitter</translation>
    </message>
    <message>
        <source>Packet loss (%)</source>
        <translation>Paketverlust (%)</translation>
    </message>
    <message>
        <source>Unstable at or above this loss</source>
        <translation>Instabil ab diesem Verlust</translation>
    </message>
    <message>
        <source>Wi-Fi / Ethernet (MB)</source>
        <translation>WLAN / Ethernet (MB)</translation>
    </message>
    <message>
        <source>Max per test on unmetered links</source>
        <translation>Höchstens je Test ohne Datenlimit</translation>
    </message>
    <message>
        <source>Mobile / metered (MB)</source>
        <translation>Mobil / getaktet (MB)</translation>
    </message>
    <message>
        <source>Max per test on metered links</source>
        <translation>Höchstens je Test mit Datenlimit</translation>
    </message>
    <message>
        <source>Settings page: </source>
        <translation>Einstellungsseite: </translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>milliseconds</source>
        <translation>Millisekunden</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>megabytes</source>
        <translation>Megabyte</translation>
    </message>
    <message>
        <source>%1. A number from %2 to %3.</source>
        <translation>%1. Eine Zahl von %2 bis %3.</translation>
    </message>
    <message>
        <source>%1. In %2, from %3 to %4.</source>
        <translation>%1. In %2, von %3 bis %4.</translation>
    </message>
    <message>
        <source>%1: enter a number from %2 to %3.</source>
        <translation>%1: Geben Sie eine Zahl von %2 bis %3 ein.</translation>
    </message>
    <message>
        <source>All measurements stay on this device. The app never reads browsing history or other apps&apos; traffic contents, sends no analytics and has no accounts. Network contacts: 1.1.1.1 / 8.8.8.8 / 9.9.9.9 (TCP handshake only), %1 (connectivity check), public DNS servers (DNS test), %2 (speed test, only when you press it).</source>
        <translation>Alle Messungen bleiben auf diesem Gerät. Die App liest nie den Browserverlauf oder die Inhalte anderer Apps, sendet keine Statistiken und hat keine Konten. Netzwerkkontakte: 1.1.1.1 / 8.8.8.8 / 9.9.9.9 (nur TCP-Handshake), %1 (Verbindungsprüfung), öffentliche DNS-Server (DNS-Test), %2 (Tempotest, nur wenn Sie ihn starten).</translation>
    </message>
    <message>
        <source> The connection history (each check&apos;s state and latency, outages, diagnoses and test results) is kept in %1 on this computer only; it never leaves it, and Clear history deletes it.</source>
        <translation> Der Verbindungsverlauf (Zustand und Latenz jeder Prüfung, Ausfälle, Diagnosen und Testergebnisse) wird nur auf diesem Computer in %1 gespeichert; er verlässt ihn nie, und „Verlauf löschen“ entfernt ihn.</translation>
    </message>
    <message>
        <source>Reset settings</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>History and notifications</source>
        <translation>Verlauf und Benachrichtigungen</translation>
    </message>
    <message>
        <source>Keep history (days)</source>
        <translation>Verlauf behalten (Tage)</translation>
    </message>
    <message>
        <source>Older entries are deleted</source>
        <translation>Ältere Einträge werden gelöscht</translation>
    </message>
    <message>
        <source>Desktop notifications</source>
        <translation>Desktop-Benachrichtigungen</translation>
    </message>
    <message>
        <source>When the connection is lost, comes back, or is unstable beyond your router; at most one a minute</source>
        <translation>Wenn die Verbindung abbricht, zurückkommt oder hinter Ihrem Router instabil ist; höchstens eine pro Minute</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation>Verlauf löschen?</translation>
    </message>
    <message>
        <source>Every recorded check, outage, diagnosis and test result is deleted from this computer. This cannot be undone.</source>
        <translation>Jede gespeicherte Prüfung, jeder Ausfall, jede Diagnose und jedes Testergebnis wird von diesem Computer gelöscht. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>History is not cleared yet: the history writer has not answered.</source>
        <translation>Der Verlauf ist noch nicht gelöscht: Der Verlaufsschreiber hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>History cleared.</source>
        <translation>Verlauf gelöscht.</translation>
    </message>
    <message>
        <source>Could not write %1; the history and notification options hold until the program ends.</source>
        <translation>%1 konnte nicht geschrieben werden; die Optionen für Verlauf und Benachrichtigungen gelten bis zum Programmende.</translation>
    </message>
    <message>
        <source>Settings saved.</source>
        <translation>Einstellungen gespeichert.</translation>
    </message>
    <message>
        <source>Reset settings?</source>
        <translation>Einstellungen zurücksetzen?</translation>
    </message>
    <message>
        <source>All intervals, thresholds and limits go back to defaults. A saved DNS backup is kept so you can still restore your DNS.</source>
        <translation>Alle Abstände, Schwellen und Grenzen kehren zu den Standardwerten zurück. Eine gesicherte DNS-Sicherung bleibt erhalten, damit Sie Ihren DNS weiterhin wiederherstellen können.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Settings reset to defaults.</source>
        <translation>Einstellungen auf Standardwerte zurückgesetzt.</translation>
    </message>
    <message>
        <source>Always in English</source>
        <translation>Immer auf Englisch</translation>
    </message>
    <message>
        <source>Shows Pelinor in English whatever the system&apos;s language, from the next start</source>
        <translation>Zeigt Pelinor unabhängig von der Systemsprache auf Englisch, ab dem nächsten Start</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Keep monitoring when the window is closed</source>
        <translation>Im Hintergrund weiter überwachen</translation>
    </message>
    <message>
        <source>Closing the window leaves the program in the tray, checking and recording the connection</source>
        <translation>Beim Schließen des Fensters bleibt das Programm im Infobereich und prüft und zeichnet die Verbindung weiter auf</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Starts in the tray with monitoring on when you log in</source>
        <translation>Startet beim Anmelden im Infobereich, mit laufender Überwachung</translation>
    </message>
    <message>
        <source>This desktop has no tray to keep the program in, so closing the window ends the program.</source>
        <translation>Dieser Desktop hat keinen Infobereich für das Programm, daher beendet das Schließen des Fensters das Programm.</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>Im Hintergrund</translation>
    </message>
    <message>
        <source>Start at login could not be changed: %1</source>
        <translation>Start bei der Anmeldung konnte nicht geändert werden: %1</translation>
    </message>
</context>
<context>
    <name>StartAtLogin</name>
    <message>
        <source>%1 could not be removed.</source>
        <translation>%1 konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written in an autostart entry.</source>
        <translation>der Pfad des Programms lässt sich nicht in einen Autostart-Eintrag schreiben.</translation>
    </message>
    <message>
        <source>%1 could not be created.</source>
        <translation>%1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>the Run value could not be removed (error %1).</source>
        <translation>der Run-Wert konnte nicht entfernt werden (Fehler %1).</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written in the Run value.</source>
        <translation>der Pfad des Programms lässt sich nicht in den Run-Wert schreiben.</translation>
    </message>
    <message>
        <source>the Run value could not be written (error %1).</source>
        <translation>der Run-Wert konnte nicht geschrieben werden (Fehler %1).</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Settings and history are not saved: %1.</source>
        <translation>Einstellungen und Verlauf werden nicht gespeichert: %1.</translation>
    </message>
    <message>
        <source>Ready. Press START BOOST to begin monitoring.</source>
        <translation>Bereit. Drücken Sie BOOST STARTEN, um die Überwachung zu beginnen.</translation>
    </message>
    <message>
        <source>Start-up failed: </source>
        <translation>Start fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Network refresh failed: </source>
        <translation>Aktualisieren des Netzwerks fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Stopping monitoring failed: </source>
        <translation>Beenden der Überwachung fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>StatusTray</name>
    <message>
        <source>Monitoring operation failed: </source>
        <translation>Überwachungsvorgang fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Pelinor: %1</source>
        <translation>Pelinor: %1</translation>
    </message>
    <message>
        <source>Start monitoring</source>
        <translation>Überwachung starten</translation>
    </message>
    <message>
        <source>Stop monitoring</source>
        <translation>Überwachung beenden</translation>
    </message>
    <message>
        <source>Open Pelinor</source>
        <translation>Pelinor öffnen</translation>
    </message>
    <message>
        <source>Open history</source>
        <translation>Verlauf öffnen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Widgets</name>
    <message>
        <source>Network settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Linux network diagnostics</source>
        <translation>Linux-Netzwerkdiagnose</translation>
    </message>
    <message>
        <source>The system will ask for administrator permission.</source>
        <translation>Das System fragt nach Administratorrechten.</translation>
    </message>
    <message>
        <source>Opens the desktop&apos;s network settings tool</source>
        <translation>Öffnet die Netzwerkeinstellungen des Desktops</translation>
    </message>
    <message>
        <source>Windows network diagnostics</source>
        <translation>Windows-Netzwerkdiagnose</translation>
    </message>
    <message>
        <source>Windows will ask for administrator permission.</source>
        <translation>Windows fragt nach Administratorrechten.</translation>
    </message>
    <message>
        <source>Opens the Windows network settings</source>
        <translation>Öffnet die Netzwerkeinstellungen von Windows</translation>
    </message>
    <message>
        <source> chart</source>
        <translation>-Diagramm</translation>
    </message>
    <message>
        <source>Newest: </source>
        <translation>Neuester Wert: </translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Stability %1</source>
        <translation>Stabilität %1</translation>
    </message>
    <message>
        <source>Stability score %1 of 100</source>
        <translation>Stabilitätswert %1 von 100</translation>
    </message>
    <message>
        <source>No stability score</source>
        <translation>Kein Stabilitätswert</translation>
    </message>
    <message>
        <source>STABILITY</source>
        <translation>STABILITÄT</translation>
    </message>
</context>
</TS>
