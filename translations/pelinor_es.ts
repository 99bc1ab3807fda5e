<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Checkup</name>
    <message>
        <source>The check was cancelled.</source>
        <translation>La comprobación se canceló.</translation>
    </message>
    <message>
        <source>The check did not finish within %1 s.</source>
        <translation>La comprobación no terminó en %1 s.</translation>
    </message>
    <message>
        <source>The check failed: %1.</source>
        <translation>La comprobación falló: %1.</translation>
    </message>
    <message>
        <source>The check failed.</source>
        <translation>La comprobación falló.</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Enlace</translation>
    </message>
    <message>
        <source>Router</source>
        <translation>Router</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Camino</translation>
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
        <translation>MTU del camino</translation>
    </message>
    <message>
        <source>Captive portal</source>
        <translation>Portal cautivo</translation>
    </message>
    <message>
        <source>Under load</source>
        <translation>Con carga</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Bien</translation>
    </message>
    <message>
        <source>Worth a look</source>
        <translation>Conviene revisar</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Could not check</source>
        <translation>No se pudo comprobar</translation>
    </message>
    <message>
        <source>The checkup could not examine this connection.</source>
        <translation>La revisión no pudo examinar esta conexión.</translation>
    </message>
    <message>
        <source>Your connection is fine: every check passed.</source>
        <translation>Tu conexión está bien: todas las comprobaciones salieron bien.</translation>
    </message>
    <message>
        <source>Your connection looks fine; 1 check could not run.</source>
        <translation>Tu conexión parece estar bien; 1 comprobación no se pudo hacer.</translation>
    </message>
    <message>
        <source>Your connection looks fine; %1 checks could not run.</source>
        <translation>Tu conexión parece estar bien; %1 comprobaciones no se pudieron hacer.</translation>
    </message>
    <message>
        <source>The computer has no DNS server this check can ask.</source>
        <translation>El ordenador no tiene ningún servidor DNS al que esta comprobación pueda preguntar.</translation>
    </message>
    <message>
        <source>Switch to another DNS server.</source>
        <translation>Cambia a otro servidor DNS.</translation>
    </message>
    <message>
        <source>Switch to %1.</source>
        <translation>Cambia a %1.</translation>
    </message>
    <message>
        <source>Your DNS server %1 does not answer.</source>
        <translation>Tu servidor DNS %1 no responde.</translation>
    </message>
    <message>
        <source>Your DNS server %1 gives an address for names that do not exist: it rewrites failures, so mistyped addresses open someone else&apos;s page.</source>
        <translation>Tu servidor DNS %1 da una dirección para nombres que no existen: reescribe los fallos, así que una dirección mal escrita abre la página de otro.</translation>
    </message>
    <message>
        <source>Use a DNS server that answers honestly.</source>
        <translation>Usa un servidor DNS que responda con honestidad.</translation>
    </message>
    <message>
        <source>Use an honest DNS server: %1.</source>
        <translation>Usa un servidor DNS honesto: %1.</translation>
    </message>
    <message>
        <source>Your DNS server %1 left a question unanswered.</source>
        <translation>Tu servidor DNS %1 dejó una consulta sin responder.</translation>
    </message>
    <message>
        <source>%1 ms for a known name and %2 ms for a new one</source>
        <translation>%1 ms para un nombre conocido y %2 ms para uno nuevo</translation>
    </message>
    <message>
        <source>Your DNS server %1 is slow: %2.</source>
        <translation>Tu servidor DNS %1 es lento: %2.</translation>
    </message>
    <message>
        <source>Your DNS server %1 answers honestly, in %2.</source>
        <translation>Tu servidor DNS %1 responde con honestidad, en %2.</translation>
    </message>
    <message>
        <source>This network has no IPv6; everything goes over IPv4, which is fine.</source>
        <translation>Esta red no tiene IPv6; todo va por IPv4, y eso está bien.</translation>
    </message>
    <message>
        <source>IPv6 works: a connection to %1 took %2 ms.</source>
        <translation>IPv6 funciona: una conexión a %1 tardó %2 ms.</translation>
    </message>
    <message>
        <source>The network gives an IPv6 address, but connections over IPv6 fail, so some sites may open slowly.</source>
        <translation>La red da una dirección IPv6, pero las conexiones por IPv6 fallan, así que algunas webs pueden abrirse despacio.</translation>
    </message>
    <message>
        <source>Restart the router; if it persists, turn IPv6 off on the router or ask your provider.</source>
        <translation>Reinicia el router; si sigue pasando, desactiva IPv6 en el router o pregunta a tu proveedor.</translation>
    </message>
    <message>
        <source>1 strong network</source>
        <translation>1 red fuerte</translation>
    </message>
    <message>
        <source>%1 strong networks</source>
        <translation>%1 redes fuertes</translation>
    </message>
    <message>
        <source>The computer has no network connection.</source>
        <translation>El ordenador no tiene conexión de red.</translation>
    </message>
    <message>
        <source>Plug in the cable or join a Wi-Fi network.</source>
        <translation>Conecta el cable o únete a una red Wi-Fi.</translation>
    </message>
    <message>
        <source>The cable link runs at only %1 Mbit/s.</source>
        <translation>El enlace por cable solo va a %1 Mbit/s.</translation>
    </message>
    <message>
        <source>Try another cable or another port on the router.</source>
        <translation>Prueba otro cable u otro puerto del router.</translation>
    </message>
    <message>
        <source>Connected by cable at %1 Mbit/s.</source>
        <translation>Conectado por cable a %1 Mbit/s.</translation>
    </message>
    <message>
        <source>Connected by cable.</source>
        <translation>Conectado por cable.</translation>
    </message>
    <message>
        <source>Connected over %1.</source>
        <translation>Conectado por %1.</translation>
    </message>
    <message>
        <source>, %1% signal</source>
        <translation>, %1% de señal</translation>
    </message>
    <message>
        <source>Connected by Wi-Fi%1.</source>
        <translation>Conectado por Wi-Fi%1.</translation>
    </message>
    <message>
        <source>Your Wi-Fi shares channel %1 with %2; losses start there.</source>
        <translation>Tu Wi-Fi comparte el canal %1 con %2; ahí empiezan las pérdidas.</translation>
    </message>
    <message>
        <source>Move the router to channel %1</source>
        <translation>Pon el router en el canal %1</translation>
    </message>
    <message>
        <source>Use 5 GHz</source>
        <translation>Usa 5 GHz</translation>
    </message>
    <message>
        <source> or use 5 GHz</source>
        <translation> o usa 5 GHz</translation>
    </message>
    <message>
        <source>Move the router to a freer %1 channel</source>
        <translation>Pon el router en un canal de %1 más libre</translation>
    </message>
    <message>
        <source>Use a cable where you can.</source>
        <translation>Usa un cable donde puedas.</translation>
    </message>
    <message>
        <source>Connected by Wi-Fi on channel %1 (%2)%3; %4 share the channel.</source>
        <translation>Conectado por Wi-Fi en el canal %1 (%2)%3; %4 comparten el canal.</translation>
    </message>
    <message>
        <source>no strong networks</source>
        <translation>ninguna red fuerte</translation>
    </message>
    <message>
        <source>The Wi-Fi signal is weak (%1%).</source>
        <translation>La señal Wi-Fi es débil (%1%).</translation>
    </message>
    <message>
        <source>Move closer to the router, or move it higher and away from walls.</source>
        <translation>Acércate al router, o ponlo más alto y lejos de las paredes.</translation>
    </message>
    <message>
        <source>The connection could not be read.</source>
        <translation>No se pudo leer la conexión.</translation>
    </message>
    <message>
        <source>The system did not describe the connection.</source>
        <translation>El sistema no describió la conexión.</translation>
    </message>
    <message>
        <source>No packet came back from the DNS server, so packet sizes could not be tried.</source>
        <translation>No volvió ningún paquete del servidor DNS, así que no se pudieron probar tamaños de paquete.</translation>
    </message>
    <message>
        <source>The DNS server takes no queries above 1232 bytes, so full-size packets could not be tried.</source>
        <translation>El servidor DNS no acepta consultas de más de 1232 bytes, así que no se pudieron probar paquetes de tamaño completo.</translation>
    </message>
    <message>
        <source>Full-size packets (%1 bytes) pass without being split.</source>
        <translation>Los paquetes de tamaño completo (%1 bytes) pasan sin dividirse.</translation>
    </message>
    <message>
        <source>The path carries packets of at most %1 bytes and says so, so the computer sends smaller ones.</source>
        <translation>El camino lleva paquetes de %1 bytes como máximo y lo avisa, así que el ordenador envía otros más pequeños.</translation>
    </message>
    <message>
        <source>Packets larger than %1 bytes silently vanish on the way (an MTU black hole): large pages and downloads may stall.</source>
        <translation>Los paquetes de más de %1 bytes desaparecen por el camino sin avisar (un agujero negro de MTU): las páginas grandes y las descargas pueden atascarse.</translation>
    </message>
    <message>
        <source>Set this connection&apos;s MTU to %1 bytes, or ask your provider to fix the path.</source>
        <translation>Pon la MTU de esta conexión en %1 bytes, o pide a tu proveedor que arregle el camino.</translation>
    </message>
    <message>
        <source>There is no DNS server to send test packets to.</source>
        <translation>No hay ningún servidor DNS al que enviar paquetes de prueba.</translation>
    </message>
    <message>
        <source>The computer knows no router to ask.</source>
        <translation>El ordenador no conoce ningún router al que preguntar.</translation>
    </message>
    <message>
        <source>The router does not answer.</source>
        <translation>El router no responde.</translation>
    </message>
    <message>
        <source>Restart the router, then check its cable or Wi-Fi.</source>
        <translation>Reinicia el router y luego revisa su cable o su Wi-Fi.</translation>
    </message>
    <message>
        <source>%1% lost, %2 ms typical, %3 ms at worst</source>
        <translation>%1% perdido, %2 ms lo normal, %3 ms en el peor caso</translation>
    </message>
    <message>
        <source>The way to the router loses packets: %1.</source>
        <translation>El camino al router pierde paquetes: %1.</translation>
    </message>
    <message>
        <source>Move closer to the router or use a cable; restart the router if it persists.</source>
        <translation>Acércate al router o usa un cable; reinicia el router si sigue pasando.</translation>
    </message>
    <message>
        <source>The way to the router is uneven: %1.</source>
        <translation>El camino al router es irregular: %1.</translation>
    </message>
    <message>
        <source>Move closer to the router or use a cable.</source>
        <translation>Acércate al router o usa un cable.</translation>
    </message>
    <message>
        <source>The router answers: %1.</source>
        <translation>El router responde: %1.</translation>
    </message>
    <message>
        <source> Its DNS server does not answer.</source>
        <translation> Su servidor DNS no responde.</translation>
    </message>
    <message>
        <source>Restart the router, or use another DNS server.</source>
        <translation>Reinicia el router o usa otro servidor DNS.</translation>
    </message>
    <message>
        <source> Its DNS server answers.</source>
        <translation> Su servidor DNS responde.</translation>
    </message>
    <message>
        <source>A sign-in page stands between you and the internet.</source>
        <translation>Hay una página de inicio de sesión entre tú e internet.</translation>
    </message>
    <message>
        <source>Open a web page and sign in or accept the terms.</source>
        <translation>Abre una página web e inicia sesión o acepta las condiciones.</translation>
    </message>
    <message>
        <source>The system reports internet access, but a test page did not load.</source>
        <translation>El sistema indica que hay acceso a internet, pero una página de prueba no cargó.</translation>
    </message>
    <message>
        <source>A test page did not load: there is no way to the internet.</source>
        <translation>Una página de prueba no cargó: no hay camino a internet.</translation>
    </message>
    <message>
        <source>Restart the router; if it persists, ask your provider.</source>
        <translation>Reinicia el router; si sigue pasando, pregunta a tu proveedor.</translation>
    </message>
    <message>
        <source>A test page loads, but the system believes there is no internet access.</source>
        <translation>Una página de prueba carga, pero el sistema cree que no hay acceso a internet.</translation>
    </message>
    <message>
        <source>Some programs may wait for the system; reconnecting usually settles it.</source>
        <translation>Algunos programas pueden esperar al sistema; volver a conectarse suele arreglarlo.</translation>
    </message>
    <message>
        <source>No sign-in page in the way, and the system agrees the internet is reachable.</source>
        <translation>No hay página de inicio de sesión por medio, y el sistema confirma que internet es accesible.</translation>
    </message>
    <message>
        <source>No sign-in page in the way; the internet is reachable.</source>
        <translation>No hay página de inicio de sesión por medio; internet es accesible.</translation>
    </message>
    <message>
        <source>The program is closing.</source>
        <translation>El programa se está cerrando.</translation>
    </message>
    <message>
        <source>This device cannot trace the path.</source>
        <translation>Este equipo no puede trazar el camino.</translation>
    </message>
    <message>
        <source>Another path trace is still running.</source>
        <translation>Todavía hay otro trazado del camino en marcha.</translation>
    </message>
    <message>
        <source>No speed test measured the line under load in the last hour.</source>
        <translation>Ninguna prueba de velocidad midió la línea con carga en la última hora.</translation>
    </message>
    <message>
        <source>A speed test just now measured the line under load: %1.</source>
        <translation>Una prueba de velocidad acaba de medir la línea con carga: %1.</translation>
    </message>
    <message>
        <source>A speed test %1 min ago measured the line under load: %2.</source>
        <translation>Una prueba de velocidad midió la línea con carga hace %1 min: %2.</translation>
    </message>
    <message>
        <source>A router with smart queue management (SQM) or QoS keeps calls and games smooth while the line is full.</source>
        <translation>Un router con gestión inteligente de colas (SQM) o QoS mantiene fluidas las llamadas y los juegos con la línea llena.</translation>
    </message>
    <message>
        <source>%1 (%2): %3 ms cached, %4 ms uncached</source>
        <translation>%1 (%2): %3 ms con caché, %4 ms sin caché</translation>
    </message>
</context>
<context>
    <name>CheckupList</name>
    <message>
        <source>1 problem</source>
        <translation>1 problema</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 problemas</translation>
    </message>
    <message>
        <source>%1 worth a look</source>
        <translation>%1 conviene revisar</translation>
    </message>
    <message>
        <source>%1 fine</source>
        <translation>%1 bien</translation>
    </message>
    <message>
        <source>%1 could not check</source>
        <translation>%1 sin poder comprobar</translation>
    </message>
    <message>
        <source>no checks</source>
        <translation>ninguna comprobación</translation>
    </message>
    <message>
        <source>No checkups in the last %1. Run one from Diagnostics and what it found is kept here, each check in a sentence.</source>
        <translation>Ninguna revisión en los últimos %1. Haz una desde Diagnóstico y lo que encontró se guarda aquí, cada comprobación en una frase.</translation>
    </message>
    <message>
        <source>1 earlier checkup of this range is in the report.</source>
        <translation>1 revisión anterior de este periodo está en el informe.</translation>
    </message>
    <message>
        <source>%1 earlier checkups of this range are in the report.</source>
        <translation>%1 revisiones anteriores de este periodo están en el informe.</translation>
    </message>
    <message>
        <source>Show findings</source>
        <translation>Mostrar resultados</translation>
    </message>
    <message>
        <source>Checkup of %1: %2. %3</source>
        <translation>Revisión del %1: %2. %3</translation>
    </message>
    <message>
        <source>Show the findings of the checkup of %1</source>
        <translation>Mostrar los resultados de la revisión del %1</translation>
    </message>
    <message>
        <source>Hide findings</source>
        <translation>Ocultar resultados</translation>
    </message>
    <message>
        <source>Hide the findings of the checkup of %1</source>
        <translation>Ocultar los resultados de la revisión del %1</translation>
    </message>
</context>
<context>
    <name>CheckupPanel</name>
    <message>
        <source>Run speed test (up to %1 MB)</source>
        <translation>Hacer prueba de velocidad (hasta %1 MB)</translation>
    </message>
    <message>
        <source>Grades the line under load; the speed test moves up to %1 MB of test data.</source>
        <translation>Califica la línea con carga; la prueba de velocidad mueve hasta %1 MB de datos de prueba.</translation>
    </message>
    <message>
        <source>Testing speed...</source>
        <translation>Probando velocidad...</translation>
    </message>
</context>
<context>
    <name>ControlsPanel</name>
    <message>
        <source>Connection details, path trace and checkup (%1 runs the checkup)</source>
        <translation>Detalles de la conexión, trazado del camino y revisión (%1 hace la revisión)</translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>Datos móviles</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otra</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source> A router with smart queue management (SQM) or QoS fixes this.</source>
        <translation> Un router con gestión inteligente de colas (SQM) o QoS lo soluciona.</translation>
    </message>
    <message>
        <source>Calls, games and streaming stay smooth even while the line is full.</source>
        <translation>Las llamadas, los juegos y el streaming van fluidos incluso con la línea llena.</translation>
    </message>
    <message>
        <source>Calls, games and streaming stay smooth while something else downloads.</source>
        <translation>Las llamadas, los juegos y el streaming van fluidos mientras otra cosa se descarga.</translation>
    </message>
    <message>
        <source>Calls and streaming stay smooth while something else downloads; fast online games may feel a little slower.</source>
        <translation>Las llamadas y el streaming van fluidos mientras otra cosa se descarga; los juegos en línea rápidos pueden notarse algo más lentos.</translation>
    </message>
    <message>
        <source>Video calls may stutter and online games lag while something else downloads; streaming copes.</source>
        <translation>Las videollamadas pueden entrecortarse y los juegos en línea ir con retraso mientras otra cosa se descarga; el streaming aguanta.</translation>
    </message>
    <message>
        <source>Video calls break up and online games lag badly while something else downloads; streams may pause to buffer.</source>
        <translation>Las videollamadas se cortan y los juegos en línea van con mucho retraso mientras otra cosa se descarga; los vídeos pueden pararse a cargar.</translation>
    </message>
    <message>
        <source>While something else downloads, video calls and online games become unusable and streams stall.</source>
        <translation>Mientras otra cosa se descarga, las videollamadas y los juegos en línea no se pueden usar y los vídeos se detienen.</translation>
    </message>
    <message>
        <source>Latency under load: not measured (the latency probe did not answer before the test).</source>
        <translation>Latencia con carga: no medida (la medición de latencia no respondió antes de la prueba).</translation>
    </message>
    <message>
        <source>Latency under load: not measured (too few probes answered while the line was full).</source>
        <translation>Latencia con carga: no medida (respondieron muy pocas mediciones con la línea llena).</translation>
    </message>
    <message>
        <source>Latency under load: +%1 ms on %2 (grade %3). %4</source>
        <translation>Latencia con carga: +%1 ms en %2 (nota %3). %4</translation>
    </message>
    <message>
        <source>Responsiveness: %1 round trips a minute (%2).</source>
        <translation>Capacidad de respuesta: %1 viajes de ida y vuelta por minuto (%2).</translation>
    </message>
    <message>
        <source>Idle %1</source>
        <translation>En reposo %1</translation>
    </message>
    <message>
        <source> (jitter %1)</source>
        <translation> (jitter %1)</translation>
    </message>
    <message>
        <source>; under load %1 on download, %2 on upload.</source>
        <translation>; con carga %1 en descarga, %2 en subida.</translation>
    </message>
    <message>
        <source>not measured</source>
        <translation>no medido</translation>
    </message>
    <message>
        <source>+%1 ms on %2, grade %3</source>
        <translation>+%1 ms en %2, nota %3</translation>
    </message>
    <message>
        <source>, %1 round trips a minute</source>
        <translation>, %1 viajes de ida y vuelta por minuto</translation>
    </message>
    <message>
        <source> (idle %1 ms)</source>
        <translation> (en reposo %1 ms)</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>es demasiado grande</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>está dañado</translation>
    </message>
    <message>
        <source>options.json kept aside as options.json.bad (%1); the defaults are used.</source>
        <translation>options.json apartado como options.json.bad (%1); se usan los valores predeterminados.</translation>
    </message>
    <message>
        <source>download</source>
        <translation>descarga</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>subida</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>just now</source>
        <translation>ahora mismo</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>hace %1 h</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>hace %1 min</translation>
    </message>
    <message>
        <source>Test internet speed</source>
        <translation>Probar velocidad</translation>
    </message>
    <message>
        <source>Testing download...</source>
        <translation>Probando descarga...</translation>
    </message>
    <message>
        <source>Testing upload...</source>
        <translation>Probando subida...</translation>
    </message>
    <message>
        <source>Testing latency...</source>
        <translation>Probando latencia...</translation>
    </message>
    <message>
        <source>Testing DNS...</source>
        <translation>Probando DNS...</translation>
    </message>
    <message>
        <source>Test DNS</source>
        <translation>Probar DNS</translation>
    </message>
    <message>
        <source>%1 of %2 MB</source>
        <translation>%1 de %2 MB</translation>
    </message>
    <message>
        <source>%1 Mbps · %2</source>
        <translation>%1 Mbps · %2</translation>
    </message>
    <message>
        <source>%1 of %2 resolvers done</source>
        <translation>%1 de %2 servidores DNS listos</translation>
    </message>
    <message>
        <source>Background checks enabled.</source>
        <translation>Comprobaciones en segundo plano activadas.</translation>
    </message>
    <message>
        <source>Background checks disabled: passive mode, no outbound traffic.</source>
        <translation>Comprobaciones en segundo plano desactivadas: modo pasivo, no se envía nada.</translation>
    </message>
    <message>
        <source>Auto adaptive</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Background checks</source>
        <translation>Comprobaciones en segundo plano</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Controles</translation>
    </message>
    <message>
        <source>Monitoring mode</source>
        <translation>Modo de supervisión</translation>
    </message>
    <message>
        <source>Cancel speed test</source>
        <translation>Cancelar la prueba de velocidad</translation>
    </message>
    <message>
        <source>Cancel DNS test</source>
        <translation>Cancelar la prueba de DNS</translation>
    </message>
    <message>
        <source>Speed test</source>
        <translation>Prueba de velocidad</translation>
    </message>
    <message>
        <source>DNS test</source>
        <translation>Prueba de DNS</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Cancelando...</translation>
    </message>
    <message>
        <source>Settings could not be saved: </source>
        <translation>No se pudieron guardar los ajustes: </translation>
    </message>
    <message>
        <source> failed: </source>
        <translation> falló: </translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>DISCONNECTED</source>
        <translation>DESCONECTADO</translation>
    </message>
    <message>
        <source>Pelinor logo</source>
        <translation>Logotipo de Pelinor</translation>
    </message>
    <message>
        <source>Network checker &amp; doctor</source>
        <translation>Revisor y médico de la red</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>About Pelinor</source>
        <translation>Acerca de Pelinor</translation>
    </message>
    <message>
        <source>Version, licence, what the program contacts and where its files are</source>
        <translation>Versión, licencia, qué contacta el programa y dónde están sus archivos</translation>
    </message>
    <message>
        <source>About could not be shown: </source>
        <translation>No se pudo mostrar «Acerca de»: </translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Network is quiet. Passive mode: nothing is sent or measured.</source>
        <translation>La red está tranquila. Modo pasivo: no se envía ni se mide nada.</translation>
    </message>
    <message>
        <source>Passive mode: nothing is sent or measured.</source>
        <translation>Modo pasivo: no se envía ni se mide nada.</translation>
    </message>
    <message>
        <source>Heavy traffic detected. Passive mode: nothing is sent or measured.</source>
        <translation>Mucho tráfico detectado. Modo pasivo: no se envía ni se mide nada.</translation>
    </message>
    <message>
        <source>Monitoring is off. Nothing is being sent.</source>
        <translation>La supervisión está apagada. No se envía nada.</translation>
    </message>
    <message>
        <source>Network is quiet. Minimal check rate.</source>
        <translation>La red está tranquila. Comprobaciones mínimas.</translation>
    </message>
    <message>
        <source>Regular lightweight checks.</source>
        <translation>Comprobaciones ligeras y regulares.</translation>
    </message>
    <message>
        <source>Heavy traffic detected. Backing off to stay out of the way.</source>
        <translation>Mucho tráfico detectado. Se comprueba menos para no molestar.</translation>
    </message>
    <message>
        <source>Loss or jitter detected. Running controlled diagnostics.</source>
        <translation>Pérdidas o jitter detectados. Diagnóstico controlado en marcha.</translation>
    </message>
    <message>
        <source>No connectivity. Waiting for the network to return.</source>
        <translation>Sin conexión. Esperando a que vuelva la red.</translation>
    </message>
    <message>
        <source>This network wants you to sign in before it lets traffic through.</source>
        <translation>Esta red pide que inicies sesión antes de dejar pasar el tráfico.</translation>
    </message>
    <message>
        <source>median %1 · jitter %2 · loss %3</source>
        <translation>mediana %1 · jitter %2 · pérdida %3</translation>
    </message>
    <message>
        <source>Monitoring operation failed: </source>
        <translation>Falló la operación de supervisión: </translation>
    </message>
    <message>
        <source>Live latency: N/A</source>
        <translation>Latencia en directo: N/D</translation>
    </message>
    <message>
        <source>Live latency: %1</source>
        <translation>Latencia en directo: %1</translation>
    </message>
    <message>
        <source>START BOOST</source>
        <translation>INICIAR BOOST</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>DETENER</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Supervisión</translation>
    </message>
    <message>
        <source>Start monitoring the connection</source>
        <translation>Iniciar la supervisión de la conexión</translation>
    </message>
    <message>
        <source>Stop monitoring; nothing more is sent</source>
        <translation>Detener la supervisión; no se envía nada más</translation>
    </message>
    <message>
        <source>LIVE LATENCY</source>
        <translation>LATENCIA EN DIRECTO</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Network activity log</source>
        <translation>Registro de actividad de red</translation>
    </message>
    <message>
        <source>Clear the activity log</source>
        <translation>Borrar el registro de actividad</translation>
    </message>
    <message>
        <source>LOSS </source>
        <translation>PÉRDIDA </translation>
    </message>
    <message>
        <source>LOSS %1%</source>
        <translation>PÉRDIDA %1%</translation>
    </message>
    <message>
        <source>Press START BOOST to begin</source>
        <translation>Pulsa INICIAR BOOST para empezar</translation>
    </message>
    <message>
        <source>Waiting for first probe...</source>
        <translation>Esperando la primera medición...</translation>
    </message>
    <message>
        <source>Shown while monitoring</source>
        <translation>Se muestra durante la supervisión</translation>
    </message>
    <message>
        <source>Sampling system counters...</source>
        <translation>Leyendo los contadores del sistema...</translation>
    </message>
    <message>
        <source>Speed tests run only when you press &quot;Test internet speed&quot;.</source>
        <translation>Las pruebas de velocidad solo se hacen cuando pulsas «Probar velocidad».</translation>
    </message>
    <message>
        <source>Activity state</source>
        <translation>Estado de actividad</translation>
    </message>
    <message>
        <source>Min / max</source>
        <translation>Mín. / máx.</translation>
    </message>
    <message>
        <source>%1 / %2 ms</source>
        <translation>%1 / %2 ms</translation>
    </message>
    <message>
        <source>Baseline</source>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>%1/%2 answered</source>
        <translation>%1/%2 respondidas</translation>
    </message>
    <message>
        <source>Now down</source>
        <translation>Bajada ahora</translation>
    </message>
    <message>
        <source>Now up</source>
        <translation>Subida ahora</translation>
    </message>
    <message>
        <source>Live latency (TCP RTT to 1.1.1.1)</source>
        <translation>Latencia en directo (RTT de TCP a 1.1.1.1)</translation>
    </message>
    <message>
        <source>Latency chart</source>
        <translation>Gráfico de latencia</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latencia</translation>
    </message>
    <message>
        <source>Live throughput (all apps)</source>
        <translation>Caudal en directo (todas las apps)</translation>
    </message>
    <message>
        <source>Read from OS byte counters. No traffic is generated to measure this.</source>
        <translation>Leído de los contadores de bytes del sistema. No se genera tráfico para medirlo.</translation>
    </message>
    <message>
        <source>Throughput chart</source>
        <translation>Gráfico de caudal</translation>
    </message>
    <message>
        <source>Traffic counters unavailable</source>
        <translation>Contadores de tráfico no disponibles</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descarga</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subida</translation>
    </message>
    <message>
        <source>Speed test history</source>
        <translation>Historial de pruebas de velocidad</translation>
    </message>
    <message>
        <source>Speed test history chart</source>
        <translation>Gráfico del historial de pruebas de velocidad</translation>
    </message>
    <message>
        <source>Latency under load</source>
        <translation>Latencia con carga</translation>
    </message>
    <message>
        <source>Last test: down %1 Mbps, up %2 Mbps. %3</source>
        <translation>Última prueba: bajada %1 Mbps, subida %2 Mbps. %3</translation>
    </message>
    <message>
        <source>% signal</source>
        <translation>% de señal</translation>
    </message>
    <message>
        <source>Mbps link</source>
        <translation>Mbps de enlace</translation>
    </message>
    <message>
        <source>Last test </source>
        <translation>Última prueba </translation>
    </message>
    <message>
        <source>Run a speed test</source>
        <translation>Haz una prueba de velocidad</translation>
    </message>
    <message>
        <source>Data used by app</source>
        <translation>Datos usados por la app</translation>
    </message>
    <message>
        <source>%1 checks sent</source>
        <translation>%1 comprobaciones enviadas</translation>
    </message>
    <message>
        <source>Start monitoring or run a DNS test to get recommendations.</source>
        <translation>Inicia la supervisión o una prueba de DNS para recibir recomendaciones.</translation>
    </message>
    <message>
        <source>No problems detected. Nothing to change.</source>
        <translation>No se detectaron problemas. No hay nada que cambiar.</translation>
    </message>
    <message>
        <source>Collecting measurements (need at least 5 probes)...</source>
        <translation>Reuniendo mediciones (hacen falta al menos 5)...</translation>
    </message>
    <message>
        <source>Open sign-in page</source>
        <translation>Abrir la página de inicio de sesión</translation>
    </message>
    <message>
        <source>Optimization recommendations</source>
        <translation>Recomendaciones de mejora</translation>
    </message>
    <message>
        <source>Recommendation</source>
        <translation>Recomendación</translation>
    </message>
    <message>
        <source>The portal gave no address: any web page you open in your browser should lead to it.</source>
        <translation>El portal no dio ninguna dirección: cualquier página web que abras en el navegador debería llevarte a él.</translation>
    </message>
    <message>
        <source>Sign-in page: %1</source>
        <translation>Página de inicio de sesión: %1</translation>
    </message>
    <message>
        <source>State %1 -&gt; %2. %3</source>
        <translation>Estado %1 -&gt; %2. %3</translation>
    </message>
    <message>
        <source>Checkup</source>
        <translation>Revisión</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Pelinor %1, a network checker and doctor.</source>
        <translation>Pelinor %1, un revisor y médico de la red.</translation>
    </message>
    <message>
        <source>(development build)</source>
        <translation>(versión de desarrollo)</translation>
    </message>
    <message>
        <source>Licensed under the Apache License 2.0. The bundled Roboto and Material Icons fonts are under the same licence.</source>
        <translation>Con licencia Apache License 2.0. Las fuentes incluidas Roboto y Material Icons tienen la misma licencia.</translation>
    </message>
    <message>
        <source>What the program contacts</source>
        <translation>Qué contacta el programa</translation>
    </message>
    <message>
        <source>Nothing until you press START BOOST. Notifications go to this computer&apos;s own notification service.</source>
        <translation>Nada hasta que pulses INICIAR BOOST. Las notificaciones van al servicio de notificaciones de este ordenador.</translation>
    </message>
    <message>
        <source>While monitoring is on with background checks, each check is a TCP handshake with 1.1.1.1:443, falling back to 8.8.8.8:443 and 9.9.9.9:443; now and then an HTTP request to http://connectivitycheck.gstatic.com/generate_204. When the connection turns unstable, a diagnosis pings your router and sends one DNS query (for google.com) to your DNS server. On a network without IPv4 the same providers&apos; IPv6 addresses are used.</source>
        <translation>Mientras la supervisión está activa con comprobaciones en segundo plano, cada comprobación es un saludo TCP con 1.1.1.1:443, o si no con 8.8.8.8:443 y 9.9.9.9:443; de vez en cuando una petición HTTP a http://connectivitycheck.gstatic.com/generate_204. Cuando la conexión se vuelve inestable, un diagnóstico hace ping a tu router y envía una consulta DNS (de google.com) a tu servidor DNS. En una red sin IPv4 se usan las direcciones IPv6 de los mismos proveedores.</translation>
    </message>
    <message>
        <source>Passive mode (background checks off) sends nothing and only reads the system&apos;s traffic counters.</source>
        <translation>El modo pasivo (comprobaciones en segundo plano apagadas) no envía nada y solo lee los contadores de tráfico del sistema.</translation>
    </message>
    <message>
        <source>Only when you ask: the DNS test queries Cloudflare, Google, Quad9, OpenDNS and your current DNS server for five well-known names; the speed test downloads from and uploads to %1 within the data budget set in Settings.</source>
        <translation>Solo cuando lo pides: la prueba de DNS consulta cinco nombres conocidos a Cloudflare, Google, Quad9, OpenDNS y a tu servidor DNS actual; la prueba de velocidad descarga de %1 y sube a él dentro del límite de datos fijado en Ajustes.</translation>
    </message>
    <message>
        <source>Where its files are</source>
        <translation>Dónde están sus archivos</translation>
    </message>
    <message>
        <source>%1: settings.json (the settings), options.json (history and notification options) and history.db (the connection history, kept on this computer only).</source>
        <translation>%1: settings.json (los ajustes), options.json (opciones de historial y notificaciones) e history.db (el historial de conexión, guardado solo en este ordenador).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>About Pelinor</source>
        <translation>Acerca de Pelinor</translation>
    </message>
    <message>
        <source>Run checkup</source>
        <translation>Hacer revisión</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Examine the whole connection (Ctrl+K)</source>
        <translation>Examinar toda la conexión (Ctrl+K)</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Comprobando...</translation>
    </message>
    <message>
        <source>Run checkup?</source>
        <translation>¿Hacer la revisión?</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Sin hacer</translation>
    </message>
    <message>
        <source>No reply (router may block ping)</source>
        <translation>Sin respuesta (puede que el router bloquee el ping)</translation>
    </message>
    <message>
        <source>%1 ms avg, %2% loss</source>
        <translation>%1 ms de media, %2% de pérdida</translation>
    </message>
    <message>
        <source>OK (HTTP 204)</source>
        <translation>Correcto (HTTP 204)</translation>
    </message>
    <message>
        <source>Intercepted: captive portal / sign-in page</source>
        <translation>Interceptada: portal cautivo / página de inicio de sesión</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Hop</source>
        <translation>Salto</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Quién</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Pérdida</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Mediana</translation>
    </message>
    <message>
        <source>Windows needs location permission to show Wi-Fi details</source>
        <translation>Windows necesita permiso de ubicación para mostrar los detalles del Wi-Fi</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automático (DHCP)</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Flush DNS cache</source>
        <translation>Vaciar la caché de DNS</translation>
    </message>
    <message>
        <source>Restore previous DNS</source>
        <translation>Restaurar el DNS anterior</translation>
    </message>
    <message>
        <source>Path to the internet</source>
        <translation>Camino a internet</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Probando...</translation>
    </message>
    <message>
        <source>Test router &amp;&amp; HTTP</source>
        <translation>Probar router &amp;&amp; HTTP</translation>
    </message>
    <message>
        <source>Cancel trace</source>
        <translation>Cancelar el trazado</translation>
    </message>
    <message>
        <source>Trace path</source>
        <translation>Trazar el camino</translation>
    </message>
    <message>
        <source>Tracing...</source>
        <translation>Trazando...</translation>
    </message>
    <message>
        <source>DNS cache flushed.</source>
        <translation>Caché de DNS vaciada.</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>fallos: %1</translation>
    </message>
    <message>
        <source>Recommendation: keep your current DNS. No server was meaningfully faster.</source>
        <translation>Recomendación: mantén tu DNS actual. Ningún servidor fue claramente más rápido.</translation>
    </message>
    <message>
        <source>Recommendation: %1 (%2 ms) is meaningfully faster than your current DNS.</source>
        <translation>Recomendación: %1 (%2 ms) es claramente más rápido que tu DNS actual.</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>Usar %1</translation>
    </message>
    <message>
        <source>Set DNS to %1 and %2</source>
        <translation>Poner el DNS en %1 y %2</translation>
    </message>
    <message>
        <source>active adapter</source>
        <translation>adaptador activo</translation>
    </message>
    <message>
        <source>manual: %1</source>
        <translation>manual: %1</translation>
    </message>
    <message>
        <source>automatic / DHCP</source>
        <translation>automático / DHCP</translation>
    </message>
    <message>
        <source>Change DNS to %1?</source>
        <translation>¿Cambiar el DNS a %1?</translation>
    </message>
    <message>
        <source>Change DNS</source>
        <translation>Cambiar DNS</translation>
    </message>
    <message>
        <source>The test recommends keeping your current DNS: no server was meaningfully faster.

</source>
        <translation>La prueba recomienda mantener tu DNS actual: ningún servidor fue claramente más rápido.

</translation>
    </message>
    <message>
        <source>This sets DNS on &quot;%1&quot; to %2 and %3.</source>
        <translation>Esto pone el DNS de «%1» en %2 y %3.</translation>
    </message>
    <message>
        <source> Your current settings (%1) are saved so you can restore them at any time.</source>
        <translation> Tus ajustes actuales (%1) se guardan para que puedas restaurarlos cuando quieras.</translation>
    </message>
    <message>
        <source>manual DNS %1</source>
        <translation>DNS manual %1</translation>
    </message>
    <message>
        <source>automatic DNS (DHCP)</source>
        <translation>DNS automático (DHCP)</translation>
    </message>
    <message>
        <source>Restore previous DNS?</source>
        <translation>¿Restaurar el DNS anterior?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Restore %1. </source>
        <translation>Restaurar %1. </translation>
    </message>
    <message>
        <source>Median of 5 real lookups per server, sent directly (OS cache bypassed). DNS speed affects how fast connections start, not download speed.</source>
        <translation>Mediana de 5 consultas reales por servidor, enviadas directamente (sin la caché del sistema). La velocidad del DNS influye en lo rápido que empiezan las conexiones, no en la velocidad de descarga.</translation>
    </message>
    <message>
        <source>DNS performance</source>
        <translation>Rendimiento de DNS</translation>
    </message>
    <message>
        <source>%1 DNS</source>
        <translation>DNS %1</translation>
    </message>
    <message>
        <source>DNS change failed: </source>
        <translation>Falló el cambio de DNS: </translation>
    </message>
    <message>
        <source>DNS results</source>
        <translation>Resultados de DNS</translation>
    </message>
    <message>
        <source>DNS restore failed: </source>
        <translation>Falló la restauración del DNS: </translation>
    </message>
    <message>
        <source>DNS test: </source>
        <translation>Prueba de DNS: </translation>
    </message>
    <message>
        <source>Active network adapter not found.</source>
        <translation>No se encontró el adaptador de red activo.</translation>
    </message>
    <message>
        <source>You are on a metered connection. The speed test downloads and uploads up to %1 MB of test data from %2 (limit adjustable in Settings).</source>
        <translation>Estás en una conexión de uso medido. La prueba de velocidad descarga y sube hasta %1 MB de datos de prueba desde %2 (límite ajustable en Ajustes).</translation>
    </message>
    <message>
        <source>Use metered connection?</source>
        <translation>¿Usar la conexión de uso medido?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Speed test issue: </source>
        <translation>Problema en la prueba de velocidad: </translation>
    </message>
    <message>
        <source>Use mobile data?</source>
        <translation>¿Usar datos móviles?</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Señal</translation>
    </message>
    <message>
        <source>Link rate</source>
        <translation>Velocidad del enlace</translation>
    </message>
    <message>
        <source>Metered</source>
        <translation>Medido</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>IP local</translation>
    </message>
    <message>
        <source>Gateway (router)</source>
        <translation>Pasarela (router)</translation>
    </message>
    <message>
        <source>DNS servers</source>
        <translation>Servidores DNS</translation>
    </message>
    <message>
        <source>DNS mode</source>
        <translation>Modo DNS</translation>
    </message>
    <message>
        <source>OS says internet</source>
        <translation>Internet (sistema)</translation>
    </message>
    <message>
        <source>Router ping</source>
        <translation>Ping al router</translation>
    </message>
    <message>
        <source>HTTP check</source>
        <translation>Comprobación HTTP</translation>
    </message>
</context>
<context>
    <name>DnsDialog</name>
    <message>
        <source>%1 ms uncached</source>
        <translation>%1 ms sin caché</translation>
    </message>
    <message>
        <source>A fresh name this server had not looked up before, so it had to ask the internet: how long a first visit to a new site waits.</source>
        <translation>Un nombre nuevo que este servidor no había buscado antes, así que tuvo que preguntar a internet: lo que espera la primera visita a una web nueva.</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>Current (system)</source>
        <translation>Actual (sistema)</translation>
    </message>
    <message>
        <source>Smart Adaptive</source>
        <translation>Adaptativo</translation>
    </message>
    <message>
        <source>Manual %1s</source>
        <translation>Manual %1s</translation>
    </message>
    <message>
        <source>, passive: no outbound checks</source>
        <translation>, pasivo: sin comprobaciones salientes</translation>
    </message>
    <message>
        <source>Monitoring started (%1%2).</source>
        <translation>Supervisión iniciada (%1%2).</translation>
    </message>
    <message>
        <source>Could not start background notification: %1</source>
        <translation>No se pudo iniciar la notificación en segundo plano: %1</translation>
    </message>
    <message>
        <source>Monitoring stopped. No further requests will be sent.</source>
        <translation>Supervisión detenida. No se enviarán más peticiones.</translation>
    </message>
    <message>
        <source>Captive portal detected: sign in to this network.</source>
        <translation>Portal cautivo detectado: inicia sesión en esta red.</translation>
    </message>
    <message>
        <source>Connection lost. Pausing checks to every %1s.</source>
        <translation>Conexión perdida. Solo se comprueba cada %1s.</translation>
    </message>
    <message>
        <source>Connection restored after %1s.</source>
        <translation>Conexión restablecida tras %1s.</translation>
    </message>
    <message>
        <source> (traffic %1 kbps)</source>
        <translation> (tráfico %1 kbps)</translation>
    </message>
    <message>
        <source> (loss %1, jitter %2)</source>
        <translation> (pérdida %1, jitter %2)</translation>
    </message>
    <message>
        <source>Running diagnostics: router ping + DNS response time.</source>
        <translation>Diagnóstico en marcha: ping al router + tiempo de respuesta del DNS.</translation>
    </message>
    <message>
        <source>Router ping unavailable on this device.</source>
        <translation>El ping al router no está disponible en este equipo.</translation>
    </message>
    <message>
        <source>Router %1 did not answer ping (many routers block it; not proof of a fault).</source>
        <translation>El router %1 no respondió al ping (muchos routers lo bloquean; no prueba que haya una avería).</translation>
    </message>
    <message>
        <source>Router %1: %2 ms avg, %3% loss.</source>
        <translation>Router %1: %2 ms de media, %3% de pérdida.</translation>
    </message>
    <message>
        <source>DNS %1 did not answer within 2 s.</source>
        <translation>El DNS %1 no respondió en 2 s.</translation>
    </message>
    <message>
        <source>DNS %1 answered in %2 ms.</source>
        <translation>El DNS %1 respondió en %2 ms.</translation>
    </message>
    <message>
        <source>System traffic counters unavailable: busy/idle detection disabled.</source>
        <translation>Contadores de tráfico del sistema no disponibles: detección de ocupado/en reposo desactivada.</translation>
    </message>
    <message>
        <source>Speed test started (budget %1 MB max).</source>
        <translation>Prueba de velocidad iniciada (%1 MB como máximo).</translation>
    </message>
    <message>
        <source>Speed test cancelled (used %1 MB). No result kept.</source>
        <translation>Prueba de velocidad cancelada (%1 MB usados). No se guarda ningún resultado.</translation>
    </message>
    <message>
        <source>upload counted as sent</source>
        <translation>subida contada como enviada</translation>
    </message>
    <message>
        <source>Speed: down %1, up %2, used %3 MB%4.</source>
        <translation>Velocidad: bajada %1, subida %2, %3 MB usados%4.</translation>
    </message>
    <message>
        <source>DNS test cancelled. No result kept.</source>
        <translation>Prueba de DNS cancelada. No se guarda ningún resultado.</translation>
    </message>
    <message>
        <source> Faster option: %1.</source>
        <translation> Opción más rápida: %1.</translation>
    </message>
    <message>
        <source> Current DNS is fine.</source>
        <translation> El DNS actual está bien.</translation>
    </message>
    <message>
        <source>DNS test: %1.%2</source>
        <translation>Prueba de DNS: %1.%2</translation>
    </message>
    <message>
        <source>Sign-in page gone: the network answers the check normally again.</source>
        <translation>La página de inicio de sesión desapareció: la red vuelve a responder con normalidad.</translation>
    </message>
    <message>
        <source>Engine error (recovered): %1</source>
        <translation>Error del motor (recuperado): %1</translation>
    </message>
    <message>
        <source>Engine error (recovered): </source>
        <translation>Error del motor (recuperado): </translation>
    </message>
    <message>
        <source>This network wants you to sign in (a captive portal) before it lets traffic through. Open the sign-in page and sign in; checks notice when it is done.</source>
        <translation>Esta red pide que inicies sesión (portal cautivo) antes de dejar pasar el tráfico. Abre la página de inicio de sesión e inicia sesión; las comprobaciones lo notan cuando esté hecho.</translation>
    </message>
    <message>
        <source>No connection. Check that %1 is on, then try reconnecting or restarting your router.</source>
        <translation>Sin conexión. Comprueba que %1 está activado y luego vuelve a conectarte o reinicia el router.</translation>
    </message>
    <message>
        <source>The OS reports no internet on this network. You may need to sign in (captive portal).</source>
        <translation>El sistema indica que no hay internet en esta red. Puede que tengas que iniciar sesión (portal cautivo).</translation>
    </message>
    <message>
        <source>Packet loss is %1% over the last %2 probes. Try reconnecting to the network.</source>
        <translation>La pérdida de paquetes es del %1% en las últimas %2 mediciones. Prueba a reconectarte a la red.</translation>
    </message>
    <message>
        <source>Wi-Fi signal is weak (%1%). Move closer to the router or use the 5 GHz band.</source>
        <translation>La señal Wi-Fi es débil (%1%). Acércate al router o usa la banda de 5 GHz.</translation>
    </message>
    <message>
        <source>A wired connection or a less crowded Wi-Fi channel usually helps.</source>
        <translation>Un cable o un canal Wi-Fi menos saturado suele ayudar.</translation>
    </message>
    <message>
        <source>Jitter is %1 ms. Calls and games may stutter. %2</source>
        <translation>El jitter es de %1 ms. Las llamadas y los juegos pueden entrecortarse. %2</translation>
    </message>
    <message>
        <source>Your router itself answers slowly (%1 ms, %2% loss): the problem is on your local network, not the ISP.</source>
        <translation>Tu propio router responde despacio (%1 ms, %2% de pérdida): el problema está en tu red local, no en el proveedor.</translation>
    </message>
    <message>
        <source>Local network is fine (router %1 ms) but internet latency is %2 ms: the delay is beyond your router (ISP or route).</source>
        <translation>La red local está bien (router %1 ms) pero la latencia de internet es de %2 ms: el retraso está más allá de tu router (proveedor o ruta).</translation>
    </message>
    <message>
        <source>Other apps are using a lot of bandwidth. Latency rises under load; pause large downloads if a call or game feels laggy.</source>
        <translation>Otras apps usan mucho ancho de banda. La latencia sube con carga; pausa las descargas grandes si una llamada o un juego va con retraso.</translation>
    </message>
    <message>
        <source>%1 DNS answered in %2 ms, faster than your current DNS. Consider switching (DNS only affects lookup time, not download speed).</source>
        <translation>El DNS de %1 respondió en %2 ms, más rápido que tu DNS actual. Puedes plantearte cambiar (el DNS solo influye en la búsqueda de nombres, no en la velocidad de descarga).</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>Falló la conexión</translation>
    </message>
    <message>
        <source>Transfer cancelled</source>
        <translation>Transferencia cancelada</translation>
    </message>
    <message>
        <source>Unsupported URL scheme &quot;%1&quot;</source>
        <translation>Esquema de URL no admitido «%1»</translation>
    </message>
    <message>
        <source>URL without a host</source>
        <translation>URL sin host</translation>
    </message>
    <message>
        <source>No connection within %1 s</source>
        <translation>Sin conexión en %1 s</translation>
    </message>
    <message>
        <source>Connection closed during set-up</source>
        <translation>Conexión cerrada durante el establecimiento</translation>
    </message>
    <message>
        <source>Connection closed during the upload</source>
        <translation>Conexión cerrada durante la subida</translation>
    </message>
    <message>
        <source>Connection closed before a reply</source>
        <translation>Conexión cerrada antes de una respuesta</translation>
    </message>
    <message>
        <source>Connection closed inside the reply head</source>
        <translation>Conexión cerrada en la cabecera de la respuesta</translation>
    </message>
    <message>
        <source>Connection closed before the body was complete</source>
        <translation>Conexión cerrada antes de completar los datos</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>download: </source>
        <translation>descarga: </translation>
    </message>
    <message>
        <source>download: unknown failure</source>
        <translation>descarga: fallo desconocido</translation>
    </message>
    <message>
        <source>upload: </source>
        <translation>subida: </translation>
    </message>
    <message>
        <source>upload: unknown failure</source>
        <translation>subida: fallo desconocido</translation>
    </message>
    <message>
        <source>Network changed: %1 -&gt; %2.</source>
        <translation>Red cambiada: %1 -&gt; %2.</translation>
    </message>
    <message>
        <source>mobile data</source>
        <translation>los datos móviles</translation>
    </message>
    <message>
        <source>Wi-Fi / cable</source>
        <translation>el Wi-Fi / el cable</translation>
    </message>
    <message>
        <source>State %1 -&gt; %2%3.</source>
        <translation>Estado %1 -&gt; %2%3.</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>History is not kept: %1</source>
        <translation>El historial no se guarda: %1</translation>
    </message>
    <message>
        <source>History is not kept: %1 could not be set aside (%2).</source>
        <translation>El historial no se guarda: no se pudo apartar %1 (%2).</translation>
    </message>
    <message>
        <source>History file kept aside as %1 (%2); a new history was started.</source>
        <translation>Archivo de historial apartado como %1 (%2); se empezó un historial nuevo.</translation>
    </message>
    <message>
        <source>History is written again.</source>
        <translation>El historial vuelve a escribirse.</translation>
    </message>
    <message>
        <source>History could not be written: %1</source>
        <translation>No se pudo escribir el historial: %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>se bloqueó</translation>
    </message>
    <message>
        <source>it ended with code %1</source>
        <translation>terminó con el código %1</translation>
    </message>
    <message>
        <source>History writer is behind: the oldest unwritten checks were dropped to keep memory in bounds.</source>
        <translation>El proceso del historial va con retraso: se descartaron las comprobaciones sin escribir más antiguas para limitar la memoria.</translation>
    </message>
    <message>
        <source>History writer answered with %1; it is started again.</source>
        <translation>El proceso del historial respondió con %1; se vuelve a iniciar.</translation>
    </message>
    <message>
        <source>History could not be cleared: %1</source>
        <translation>No se pudo borrar el historial: %1</translation>
    </message>
    <message>
        <source>History writer stopped (%1); it is started again in %2 s.</source>
        <translation>El proceso del historial se detuvo (%1); se vuelve a iniciar en %2 s.</translation>
    </message>
    <message>
        <source>History writer could not be started (%1); the program writes the history itself.</source>
        <translation>No se pudo iniciar el proceso del historial (%1); el programa escribe el historial por sí mismo.</translation>
    </message>
    <message>
        <source>History writer did not finish in time; it was stopped.</source>
        <translation>El proceso del historial no terminó a tiempo; se detuvo.</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 días</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 días</translation>
    </message>
    <message>
        <source>%1 to %2 %3</source>
        <translation>%1 a %2 %3</translation>
    </message>
    <message>
        <source>%1 %2 to %3 %4</source>
        <translation>%1 %2 a %3 %4</translation>
    </message>
    <message>
        <source>Your router answered quickly: the trouble was beyond it, with the provider or the route.</source>
        <translation>Tu router respondió rápido: el problema estaba más allá, en el proveedor o en la ruta.</translation>
    </message>
    <message>
        <source>Your router did not answer pings (many block them), so the cause is not known.</source>
        <translation>Tu router no respondió a los pings (muchos los bloquean), así que no se sabe la causa.</translation>
    </message>
    <message>
        <source>Your router could not be checked.</source>
        <translation>No se pudo comprobar tu router.</translation>
    </message>
    <message>
        <source>Your router answered slowly or lost pings: the trouble was in your home network.</source>
        <translation>Tu router respondió despacio o perdió pings: el problema estaba en tu red de casa.</translation>
    </message>
    <message>
        <source>No diagnosis ran: there was no connection to test.</source>
        <translation>No se hizo ningún diagnóstico: no había conexión que probar.</translation>
    </message>
    <message>
        <source>No diagnosis ran.</source>
        <translation>No se hizo ningún diagnóstico.</translation>
    </message>
    <message>
        <source> Path trace: </source>
        <translation> Trazado del camino: </translation>
    </message>
    <message>
        <source>Colours: normal green, idle blue, busy amber, unstable orange, offline red; empty: not monitored</source>
        <translation>Colores: normal verde, en reposo azul, ocupado ámbar, inestable naranja, sin conexión rojo; vacío: sin supervisar</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Show the last %1</source>
        <translation>Mostrar los últimos %1</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Open the saved report</source>
        <translation>Abrir el informe guardado</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>State timeline</source>
        <translation>Cronología de estados</translation>
    </message>
    <message>
        <source>Connection states</source>
        <translation>Estados de la conexión</translation>
    </message>
    <message>
        <source>Latency chart</source>
        <translation>Gráfico de latencia</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latencia</translation>
    </message>
    <message>
        <source>Outages and unstable periods</source>
        <translation>Cortes y periodos inestables</translation>
    </message>
    <message>
        <source>Speed tests chart</source>
        <translation>Gráfico de pruebas de velocidad</translation>
    </message>
    <message>
        <source>Speed tests</source>
        <translation>Pruebas de velocidad</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>Pruebas de DNS</translation>
    </message>
    <message>
        <source>Could not open %1. Open it from your file manager.</source>
        <translation>No se pudo abrir %1. Ábrelo desde tu gestor de archivos.</translation>
    </message>
    <message>
        <source>History could not be shown: </source>
        <translation>No se pudo mostrar el historial: </translation>
    </message>
    <message>
        <source>Reading the last %1…</source>
        <translation>Leyendo los últimos %1…</translation>
    </message>
    <message>
        <source>Nothing was recorded in the last %1. While monitoring runs, every check is kept here, and this summary fills in after the first one.</source>
        <translation>No se registró nada en los últimos %1. Mientras la supervisión está activa, cada comprobación se guarda aquí, y este resumen se llena tras la primera.</translation>
    </message>
    <message>
        <source>The states of the connection appear here as coloured bands once monitoring has run (press START BOOST on the dashboard).</source>
        <translation>Los estados de la conexión aparecen aquí como bandas de colores cuando la supervisión ha funcionado (pulsa INICIAR BOOST en el panel).</translation>
    </message>
    <message>
        <source>Latency per half hour (per 3 or 12 hours in the longer ranges) appears here after the first checks.</source>
        <translation>La latencia por media hora (por 3 o 12 horas en los periodos más largos) aparece aquí tras las primeras comprobaciones.</translation>
    </message>
    <message>
        <source>Outages and unstable periods are listed here, with what the diagnosis found, as they happen.</source>
        <translation>Los cortes y periodos inestables se enumeran aquí, con lo que encontró el diagnóstico, a medida que ocurren.</translation>
    </message>
    <message>
        <source>No outages or unstable periods in the last %1.</source>
        <translation>Ningún corte ni periodo inestable en los últimos %1.</translation>
    </message>
    <message>
        <source>No speed tests in the last %1. Run one from the dashboard and its result appears here against your best.</source>
        <translation>Ninguna prueba de velocidad en los últimos %1. Haz una desde el panel y su resultado aparece aquí junto a tu mejor resultado.</translation>
    </message>
    <message>
        <source>No DNS tests in the last %1. Run one from the dashboard and each resolver&apos;s answer time appears here.</source>
        <translation>Ninguna prueba de DNS en los últimos %1. Haz una desde el panel y aquí aparece el tiempo de respuesta de cada servidor.</translation>
    </message>
    <message>
        <source>Save history report</source>
        <translation>Guardar informe del historial</translation>
    </message>
    <message>
        <source>History report could not be saved: </source>
        <translation>No se pudo guardar el informe del historial: </translation>
    </message>
    <message>
        <source>Report saved: %1</source>
        <translation>Informe guardado: %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> y </translation>
    </message>
    <message>
        <source>Saving report…</source>
        <translation>Guardando informe…</translation>
    </message>
    <message>
        <source>A report is already being saved. Wait until it is done.</source>
        <translation>Ya se está guardando un informe. Espera a que termine.</translation>
    </message>
    <message>
        <source>History report saved: %1.</source>
        <translation>Informe del historial guardado: %1.</translation>
    </message>
    <message>
        <source>Report saved: %1 and its CSV.</source>
        <translation>Informe guardado: %1 y su CSV.</translation>
    </message>
    <message>
        <source>Report saved: %1.</source>
        <translation>Informe guardado: %1.</translation>
    </message>
    <message>
        <source>None in this range.</source>
        <translation>Ninguno en este periodo.</translation>
    </message>
    <message>
        <source>Pelinor connection history</source>
        <translation>Historial de conexión de Pelinor</translation>
    </message>
    <message>
        <source>The last %1: %2 to %3 (local time)</source>
        <translation>Los últimos %1: %2 a %3 (hora local)</translation>
    </message>
    <message>
        <source>Nothing was recorded in this range.</source>
        <translation>No se registró nada en este periodo.</translation>
    </message>
    <message>
        <source>Green normal, blue idle, amber busy, orange unstable, red offline; dark grey: not monitored.</source>
        <translation>Verde normal, azul en reposo, ámbar ocupado, naranja inestable, rojo sin conexión; gris oscuro: sin supervisar.</translation>
    </message>
    <message>
        <source>Began</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Qué</translation>
    </message>
    <message>
        <source>Lasted</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>What the diagnosis found</source>
        <translation>Lo que encontró el diagnóstico</translation>
    </message>
    <message>
        <source>Outage</source>
        <translation>Corte</translation>
    </message>
    <message>
        <source>Unstable</source>
        <translation>Inestable</translation>
    </message>
    <message>
        <source> (still going)</source>
        <translation> (continúa)</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Cuándo</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descarga</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subida</translation>
    </message>
    <message>
        <source>Against the best download</source>
        <translation>Frente a la mejor descarga</translation>
    </message>
    <message>
        <source>Latency under load</source>
        <translation>Latencia con carga</translation>
    </message>
    <message>
        <source>Path traces</source>
        <translation>Trazados del camino</translation>
    </message>
    <message>
        <source>%1, to %2 port %3%4</source>
        <translation>%1, a %2 puerto %3%4</translation>
    </message>
    <message>
        <source> (the target did not answer)</source>
        <translation> (el destino no respondió)</translation>
    </message>
    <message>
        <source>Hop</source>
        <translation>Salto</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Belongs to</source>
        <translation>Pertenece a</translation>
    </message>
    <message>
        <source>Probes lost</source>
        <translation>Mediciones perdidas</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Mediana</translation>
    </message>
    <message>
        <source>Slowest</source>
        <translation>La más lenta</translation>
    </message>
    <message>
        <source>The report could not be written: no room for a temporary file. Free some disk space and save again.</source>
        <translation>No se pudo escribir el informe: no hay espacio para un archivo temporal. Libera espacio en el disco y vuelve a guardar.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be started. Save it again.</source>
        <translation>No se pudo escribir el informe: no se pudo empezar el PDF. Vuelve a guardarlo.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be finished. Save it again.</source>
        <translation>No se pudo escribir el informe: no se pudo terminar el PDF. Vuelve a guardarlo.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be read back. Save it again.</source>
        <translation>No se pudo escribir el informe: no se pudo volver a leer el PDF. Vuelve a guardarlo.</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>sin respuesta</translation>
    </message>
    <message>
        <source>%1 of %2 (%3%)</source>
        <translation>%1 de %2 (%3%)</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>Informe PDF (*.pdf)</translation>
    </message>
    <message>
        <source>CSV data (*.csv)</source>
        <translation>Datos CSV (*.csv)</translation>
    </message>
    <message>
        <source>PDF report and CSV data (*.pdf *.csv)</source>
        <translation>Informe PDF y datos CSV (*.pdf *.csv)</translation>
    </message>
    <message>
        <source>Could not save %1. Choose a folder you can write to and save again.</source>
        <translation>No se pudo guardar %1. Elige una carpeta en la que puedas escribir y vuelve a guardar.</translation>
    </message>
    <message>
        <source>still going </source>
        <translation>continúa </translation>
    </message>
    <message>
        <source>to %1 port %2: %3</source>
        <translation>a %1 puerto %2: %3</translation>
    </message>
    <message>
        <source>hop %1 %2 (%3): %4 lost, median %5, slowest %6</source>
        <translation>salto %1 %2 (%3): %4 perdidas, mediana %5, la más lenta %6</translation>
    </message>
    <message>
        <source>down %1, up %2%3%4</source>
        <translation>bajada %1, subida %2%3%4</translation>
    </message>
    <message>
        <source>; under load </source>
        <translation>; con carga </translation>
    </message>
    <message>
        <source>%1 %2; %3 failed</source>
        <translation>%1 %2; fallos: %3</translation>
    </message>
    <message>
        <source>The report was not saved: the History page was closed while it was being written.</source>
        <translation>El informe no se guardó: la página Historial se cerró mientras se escribía.</translation>
    </message>
    <message>
        <source> Mbps</source>
        <translation> Mbps</translation>
    </message>
    <message>
        <source>Network: %1.</source>
        <translation>Red: %1.</translation>
    </message>
    <message>
        <source>Networks: %1.</source>
        <translation>Redes: %1.</translation>
    </message>
    <message>
        <source>Monitored: %1 of the last %2; connected %3% of it.</source>
        <translation>Supervisado: %1 de los últimos %2; conectado el %3% de ese tiempo.</translation>
    </message>
    <message>
        <source>Outages: none.</source>
        <translation>Cortes: ninguno.</translation>
    </message>
    <message>
        <source>Outages: %1, %2 in total.</source>
        <translation>Cortes: %1, %2 en total.</translation>
    </message>
    <message>
        <source>Worst hour: %1, %2% of checks lost.</source>
        <translation>Peor hora: %1, %2% de las comprobaciones perdidas.</translation>
    </message>
    <message>
        <source>Worst hour: no check was lost.</source>
        <translation>Peor hora: no se perdió ninguna comprobación.</translation>
    </message>
    <message>
        <source>Latency: median %1 ms; %2% of checks lost.</source>
        <translation>Latencia: mediana %1 ms; %2% de las comprobaciones perdidas.</translation>
    </message>
    <message>
        <source>Speed tests: none in this range.</source>
        <translation>Pruebas de velocidad: ninguna en este periodo.</translation>
    </message>
    <message>
        <source>Speed tests: %1; latest down %2 (best %3), up %4 (best %5).</source>
        <translation>Pruebas de velocidad: %1; última bajada %2 (mejor %3), subida %4 (mejor %5).</translation>
    </message>
    <message>
        <source>%1 %2 ms</source>
        <translation>%1 %2 ms</translation>
    </message>
    <message>
        <source>%1 did not answer</source>
        <translation>%1 no respondió</translation>
    </message>
    <message>
        <source> (%1 failed)</source>
        <translation> (fallos: %1)</translation>
    </message>
    <message>
        <source>%1  Under load %2.</source>
        <translation>%1  Con carga %2.</translation>
    </message>
    <message>
        <source>NOT MONITORED</source>
        <translation>SIN SUPERVISAR</translation>
    </message>
    <message>
        <source>best</source>
        <translation>mejor</translation>
    </message>
    <message>
        <source>median</source>
        <translation>mediana</translation>
    </message>
    <message>
        <source>95th percentile</source>
        <translation>percentil 95</translation>
    </message>
    <message>
        <source>lost checks</source>
        <translation>comprobaciones perdidas</translation>
    </message>
</context>
<context>
    <name>HistoryCsv</name>
    <message>
        <source>%1 checks, %2 of %3 probes lost, fastest %4, slowest %5</source>
        <translation>%1 comprobaciones, %2 de %3 mediciones perdidas, la más rápida %4, la más lenta %5</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Checkups</source>
        <translation>Revisiones</translation>
    </message>
    <message>
        <source>Outages and unstable periods</source>
        <translation>Cortes y periodos inestables</translation>
    </message>
    <message>
        <source>Latency during speed tests</source>
        <translation>Latencia durante las pruebas de velocidad</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>Pruebas de DNS</translation>
    </message>
</context>
<context>
    <name>HistoryReport</name>
    <message>
        <source>Checkups</source>
        <translation>Revisiones</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Comprobación</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Advice</source>
        <translation>Consejo</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Old checks could not be rolled up: %1</source>
        <translation>No se pudieron resumir las comprobaciones antiguas: %1</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>pasos</translation>
    </message>
    <message>
        <source>state changes</source>
        <translation>cambios de estado</translation>
    </message>
    <message>
        <source>diagnoses</source>
        <translation>diagnósticos</translation>
    </message>
    <message>
        <source>speed tests</source>
        <translation>pruebas de velocidad</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>Pruebas de DNS</translation>
    </message>
    <message>
        <source>outages</source>
        <translation>cortes</translation>
    </message>
    <message>
        <source>traces</source>
        <translation>trazados</translation>
    </message>
    <message>
        <source>networks</source>
        <translation>redes</translation>
    </message>
    <message>
        <source>checkups</source>
        <translation>revisiones</translation>
    </message>
    <message>
        <source>the writer stopped on it</source>
        <translation>el proceso se detuvo en él</translation>
    </message>
    <message>
        <source>History left out a batch of %1 bytes (%2) that could not be written: %3. What came after it was kept.</source>
        <translation>El historial omitió un lote de %1 bytes (%2) que no se pudo escribir: %3. Lo que vino después se guardó.</translation>
    </message>
    <message>
        <source>no rows</source>
        <translation>ninguna fila</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>History writer could not roll up old checks: %1</source>
        <translation>El proceso del historial no pudo resumir las comprobaciones antiguas: %1</translation>
    </message>
</context>
<context>
    <name>NetState</name>
    <message>
        <source>STOPPED</source>
        <translation>DETENIDO</translation>
    </message>
    <message>
        <source>IDLE</source>
        <translation>EN REPOSO</translation>
    </message>
    <message>
        <source>NORMAL</source>
        <translation>NORMAL</translation>
    </message>
    <message>
        <source>BUSY</source>
        <translation>OCUPADO</translation>
    </message>
    <message>
        <source>UNSTABLE</source>
        <translation>INESTABLE</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>SIN CONEXIÓN</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Sign-in needed</source>
        <translation>Hace falta iniciar sesión</translation>
    </message>
    <message>
        <source>This network wants you to sign in before it lets traffic through. Open the sign-in page from the Pelinor window.</source>
        <translation>Esta red pide que inicies sesión antes de dejar pasar el tráfico. Abre la página de inicio de sesión desde la ventana de Pelinor.</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Conexión perdida</translation>
    </message>
    <message>
        <source>No answer from the internet since %1.</source>
        <translation>Sin respuesta de internet desde las %1.</translation>
    </message>
    <message>
        <source>Connection restored</source>
        <translation>Conexión restablecida</translation>
    </message>
    <message>
        <source>The connection was down for %1.</source>
        <translation>La conexión estuvo caída durante %1.</translation>
    </message>
    <message>
        <source>Connection unstable</source>
        <translation>Conexión inestable</translation>
    </message>
    <message>
        <source>Your home network is fine (%1) but the internet is not: the trouble lies with your provider or the route.</source>
        <translation>Tu red de casa está bien (%1) pero internet no: el problema está en tu proveedor o en la ruta.</translation>
    </message>
</context>
<context>
    <name>Path</name>
    <message>
        <source>at your router</source>
        <translation>en tu router</translation>
    </message>
    <message>
        <source>on your Wi-Fi</source>
        <translation>en tu Wi-Fi</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>en %1</translation>
    </message>
    <message>
        <source>your router</source>
        <translation>tu router</translation>
    </message>
    <message>
        <source>your Wi-Fi</source>
        <translation>tu Wi-Fi</translation>
    </message>
    <message>
        <source>your provider&apos;s access network</source>
        <translation>la red de acceso de tu proveedor</translation>
    </message>
    <message>
        <source>your provider&apos;s network</source>
        <translation>la red de tu proveedor</translation>
    </message>
    <message>
        <source>the internet beyond your provider</source>
        <translation>internet más allá de tu proveedor</translation>
    </message>
    <message>
        <source>%1, slow to answer pings (normal for many routers)</source>
        <translation>%1, tarda en responder a los pings (normal en muchos routers)</translation>
    </message>
    <message>
        <source>%1, does not answer pings (normal for many routers)</source>
        <translation>%1, no responde a los pings (normal en muchos routers)</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>sin respuesta</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Nothing along the path to %1 answered the trace.</source>
        <translation>Nada en el camino a %1 respondió al trazado.</translation>
    </message>
    <message>
        <source>Too few answers to say where the trouble starts (%1 of the %2 a hop needs).</source>
        <translation>Muy pocas respuestas para decir dónde empieza el problema (%1 de las %2 que necesita un salto).</translation>
    </message>
    <message>
        <source>likely </source>
        <translation>probablemente </translation>
    </message>
    <message>
        <source>Hop %1 is slow to answer pings (normal for many routers).</source>
        <translation>El salto %1 tarda en responder a los pings (normal en muchos routers).</translation>
    </message>
    <message>
        <source>Hops %1 are slow to answer pings (normal for many routers).</source>
        <translation>Los saltos %1 tardan en responder a los pings (normal en muchos routers).</translation>
    </message>
    <message>
        <source> The target did not answer; the path is seen up to hop %1.</source>
        <translation> El destino no respondió; el camino se ve hasta el salto %1.</translation>
    </message>
    <message>
        <source>No loss or delay that carries on along the path to %1 (%2 hops).</source>
        <translation>Ninguna pérdida ni retraso que continúe por el camino a %1 (%2 saltos).</translation>
    </message>
    <message>
        <source> The losses the checks saw came and went while the path was traced.</source>
        <translation> Las pérdidas que vieron las comprobaciones iban y venían mientras se trazaba el camino.</translation>
    </message>
    <message>
        <source>%1% lost at the end</source>
        <translation>%1% perdido al final</translation>
    </message>
    <message>
        <source>+%1 ms from there to the end</source>
        <translation>+%1 ms desde ahí hasta el final</translation>
    </message>
    <message>
        <source>The losses %1start %2 (hop %3) and carry on to the end of the path (%4).</source>
        <translation>Las pérdidas %1empiezan %2 (salto %3) y siguen hasta el final del camino (%4).</translation>
    </message>
    <message>
        <source>The delay %1starts %2 (hop %3) and carries on to the end of the path (%4).</source>
        <translation>El retraso %1empieza %2 (salto %3) y sigue hasta el final del camino (%4).</translation>
    </message>
    <message>
        <source> The problem is on your local network.</source>
        <translation> El problema está en tu red local.</translation>
    </message>
    <message>
        <source>the losses</source>
        <translation>las pérdidas</translation>
    </message>
    <message>
        <source>the delay</source>
        <translation>el retraso</translation>
    </message>
    <message>
        <source>%1 start on your Wi-Fi (signal %2%). Move closer to the router, use the 5 GHz band or a cable.</source>
        <translation>%1 empiezan en tu Wi-Fi (señal %2%). Acércate al router, usa la banda de 5 GHz o un cable.</translation>
    </message>
    <message>
        <source>The losses</source>
        <translation>Las pérdidas</translation>
    </message>
    <message>
        <source>The delays</source>
        <translation>Los retrasos</translation>
    </message>
    <message>
        <source>%1 start at your router (hop 1). Restart the router; if it keeps happening, connect by cable to see whether the router or the link to it is at fault.</source>
        <translation>%1 empiezan en tu router (salto 1). Reinicia el router; si sigue pasando, conéctate por cable para ver si falla el router o la conexión con él.</translation>
    </message>
    <message>
        <source>Your router and Wi-Fi are fine; </source>
        <translation>Tu router y tu Wi-Fi están bien; </translation>
    </message>
    <message>
        <source>Your router is fine; </source>
        <translation>Tu router está bien; </translation>
    </message>
    <message>
        <source>%1 start %2 (hop %3). Save a report for your provider from History.</source>
        <translation>%1 empiezan %2 (salto %3). Guarda un informe para tu proveedor desde Historial.</translation>
    </message>
    <message>
        <source>Your router and your provider&apos;s network look fine; %1 start beyond your provider (hop %2). There is little to change on your side; if it lasts, save a report from History.</source>
        <translation>Tu router y la red de tu proveedor parecen estar bien; %1 empiezan más allá de tu proveedor (salto %2). Hay poco que cambiar por tu parte; si continúa, guarda un informe desde Historial.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>%1 could not be created</source>
        <translation>no se pudo crear %1</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 pertenece a otro usuario</translation>
    </message>
    <message>
        <source>%1 is a link to nothing</source>
        <translation>%1 es un enlace que no lleva a nada</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 can be written by other users</source>
        <translation>otros usuarios pueden escribir en %1</translation>
    </message>
    <message>
        <source>No valid DNS servers.</source>
        <translation>No hay servidores DNS válidos.</translation>
    </message>
    <message>
        <source>Administrator permission was declined.</source>
        <translation>Se denegó el permiso de administrador.</translation>
    </message>
    <message>
        <source>Command failed (exit %1).</source>
        <translation>El comando falló (código %1).</translation>
    </message>
    <message>
        <source>No network interface has index %1.</source>
        <translation>Ninguna interfaz de red tiene el índice %1.</translation>
    </message>
    <message>
        <source>Neither NetworkManager nor systemd-resolved runs here, so the DNS servers cannot be changed.</source>
        <translation>Aquí no funcionan ni NetworkManager ni systemd-resolved, así que no se pueden cambiar los servidores DNS.</translation>
    </message>
    <message>
        <source>%1 did not answer in time; the change may still take effect.</source>
        <translation>%1 no respondió a tiempo; puede que el cambio aún se aplique.</translation>
    </message>
    <message>
        <source>%1 did not answer in time; nothing was changed.</source>
        <translation>%1 no respondió a tiempo; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 refused the change (%2); nothing was changed.</source>
        <translation>%1 rechazó el cambio (%2); no se cambió nada.</translation>
    </message>
    <message>
        <source>The connection on %1 is no longer active; nothing was changed.</source>
        <translation>La conexión en %1 ya no está activa; no se cambió nada.</translation>
    </message>
    <message>
        <source>NetworkManager stored the new DNS servers but could not apply them (%1); they take effect when the network reconnects.</source>
        <translation>NetworkManager guardó los nuevos servidores DNS pero no pudo aplicarlos (%1); se aplicarán cuando la red se vuelva a conectar.</translation>
    </message>
    <message>
        <source>systemd-resolved refused the change (%1).</source>
        <translation>systemd-resolved rechazó el cambio (%1).</translation>
    </message>
    <message>
        <source>ipconfig /flushdns failed</source>
        <translation>ipconfig /flushdns falló</translation>
    </message>
    <message>
        <source>This change lasts until the network reconnects.</source>
        <translation>Este cambio dura hasta que la red se vuelva a conectar.</translation>
    </message>
    <message>
        <source>This system keeps no DNS cache to flush.</source>
        <translation>Este sistema no tiene caché de DNS que vaciar.</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Background checks are off, so nothing is sent now. The checkup sends a few hundred small test packets (under 100 KB).</source>
        <translation>Las comprobaciones en segundo plano están apagadas, así que ahora no se envía nada. La revisión envía unos cientos de pequeños paquetes de prueba (menos de 100 KB).</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>The program is closing.</source>
        <translation>El programa se está cerrando.</translation>
    </message>
    <message>
        <source>%1 (%2), %3 ms</source>
        <translation>%1 (%2), %3 ms</translation>
    </message>
    <message>
        <source>The saved DNS settings are incomplete and cannot be restored.</source>
        <translation>Los ajustes de DNS guardados están incompletos y no se pueden restaurar.</translation>
    </message>
    <message>
        <source>The saved DNS settings belong to another network. Connect to it and restore again; nothing was changed.</source>
        <translation>Los ajustes de DNS guardados son de otra red. Conéctate a ella y vuelve a restaurar; no se cambió nada.</translation>
    </message>
    <message>
        <source>The saved DNS settings belong to &quot;%1&quot;, which is not the active network. Connect to &quot;%1&quot; and restore again; nothing was changed.</source>
        <translation>Los ajustes de DNS guardados son de «%1», que no es la red activa. Conéctate a «%1» y vuelve a restaurar; no se cambió nada.</translation>
    </message>
    <message>
        <source>The network is no longer the active one; nothing was changed.</source>
        <translation>La red ya no es la activa; no se cambió nada.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer the active network; nothing was changed.</source>
        <translation>«%1» ya no es la red activa; no se cambió nada.</translation>
    </message>
    <message>
        <source>another network</source>
        <translation>otra red</translation>
    </message>
    <message>
        <source>DNS is still changed on %1. Connect to it and restore its previous DNS first; nothing was changed.</source>
        <translation>El DNS sigue cambiado en %1. Conéctate a ella y restaura primero su DNS anterior; no se cambió nada.</translation>
    </message>
    <message>
        <source>DNS change failed: </source>
        <translation>Falló el cambio de DNS: </translation>
    </message>
    <message>
        <source>DNS restore failed: </source>
        <translation>Falló la restauración del DNS: </translation>
    </message>
    <message>
        <source>The DNS backup could not be saved, so DNS was not changed: </source>
        <translation>No se pudo guardar la copia del DNS, así que el DNS no se cambió: </translation>
    </message>
    <message>
        <source>Settings could not be saved: </source>
        <translation>No se pudieron guardar los ajustes: </translation>
    </message>
    <message>
        <source>DNS changed to %1.</source>
        <translation>DNS cambiado a %1.</translation>
    </message>
    <message>
        <source>DNS changed to %1. Run the DNS test again to compare.</source>
        <translation>DNS cambiado a %1. Repite la prueba de DNS para comparar.</translation>
    </message>
    <message>
        <source>Previous DNS settings restored.</source>
        <translation>Ajustes de DNS anteriores restaurados.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Adaptive intervals (seconds between checks)</source>
        <translation>Intervalos (segundos entre comprobaciones)</translation>
    </message>
    <message>
        <source>Detection thresholds</source>
        <translation>Umbrales de detección</translation>
    </message>
    <message>
        <source>Speed test data limits (download; upload is half)</source>
        <translation>Límite de datos por prueba (subida: la mitad)</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>En reposo</translation>
    </message>
    <message>
        <source>Network quiet</source>
        <translation>Red tranquila</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Regular monitoring</source>
        <translation>Supervisión normal</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Ocupado</translation>
    </message>
    <message>
        <source>Other apps using bandwidth</source>
        <translation>Otras apps usan ancho de banda</translation>
    </message>
    <message>
        <source>Unstable</source>
        <translation>Inestable</translation>
    </message>
    <message>
        <source>Diagnostic rate (first 20 probes)</source>
        <translation>Diagnóstico (primeras 20 mediciones)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Waiting for reconnection</source>
        <translation>Esperando la reconexión</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Modo manual</translation>
    </message>
    <message>
        <source>Fixed interval in Manual mode</source>
        <translation>Intervalo fijo en modo manual</translation>
    </message>
    <message>
        <source>Busy above (kbps)</source>
        <translation>Ocupado por encima de (kbps)</translation>
    </message>
    <message>
        <source>Other traffic that counts as busy</source>
        <translation>Otro tráfico que cuenta como ocupado</translation>
    </message>
    <message>
        <source>Idle below (kbps)</source>
        <translation>En reposo por debajo de (kbps)</translation>
    </message>
    <message>
        <source>Traffic that counts as idle</source>
        <translation>Tráfico que cuenta como en reposo</translation>
    </message>
    <message>
        <source>Jitter (ms)</source>
        <translation>Jitter (ms)</translation>
    </message>
    <message>
        <source>Unstable above this jitter</source>
        <translation>Inestable por encima de este jitter</translation>
    </message>
    <message>
        <source>Packet loss (%)</source>
        <translation>Pérdida de paquetes (%)</translation>
    </message>
    <message>
        <source>Unstable at or above this loss</source>
        <translation>Inestable desde esta pérdida</translation>
    </message>
    <message>
        <source>Wi-Fi / Ethernet (MB)</source>
        <translation>Wi-Fi / Ethernet (MB)</translation>
    </message>
    <message>
        <source>Max per test on unmetered links</source>
        <translation>Máx. por prueba sin límite de datos</translation>
    </message>
    <message>
        <source>Mobile / metered (MB)</source>
        <translation>Móvil / medido (MB)</translation>
    </message>
    <message>
        <source>Max per test on metered links</source>
        <translation>Máx. por prueba con límite de datos</translation>
    </message>
    <message>
        <source>Settings page: </source>
        <translation>Página de ajustes: </translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>milliseconds</source>
        <translation>milisegundos</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>por ciento</translation>
    </message>
    <message>
        <source>megabytes</source>
        <translation>megabytes</translation>
    </message>
    <message>
        <source>%1. A number from %2 to %3.</source>
        <translation>%1. Un número de %2 a %3.</translation>
    </message>
    <message>
        <source>%1. In %2, from %3 to %4.</source>
        <translation>%1. En %2, de %3 a %4.</translation>
    </message>
    <message>
        <source>%1: enter a number from %2 to %3.</source>
        <translation>%1: escribe un número de %2 a %3.</translation>
    </message>
    <message>
        <source>All measurements stay on this device. The app never reads browsing history or other apps&apos; traffic contents, sends no analytics and has no accounts. Network contacts: 1.1.1.1 / 8.8.8.8 / 9.9.9.9 (TCP handshake only), %1 (connectivity check), public DNS servers (DNS test), %2 (speed test, only when you press it).</source>
        <translation>Todas las mediciones se quedan en este equipo. La app nunca lee el historial de navegación ni el contenido del tráfico de otras apps, no envía estadísticas y no tiene cuentas. Contactos de red: 1.1.1.1 / 8.8.8.8 / 9.9.9.9 (solo saludo TCP), %1 (comprobación de conexión), servidores DNS públicos (prueba de DNS), %2 (prueba de velocidad, solo cuando la pulsas).</translation>
    </message>
    <message>
        <source> The connection history (each check&apos;s state and latency, outages, diagnoses and test results) is kept in %1 on this computer only; it never leaves it, and Clear history deletes it.</source>
        <translation> El historial de conexión (estado y latencia de cada comprobación, cortes, diagnósticos y resultados de pruebas) se guarda en %1 solo en este ordenador; nunca sale de él, y «Borrar historial» lo elimina.</translation>
    </message>
    <message>
        <source>Reset settings</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidad</translation>
    </message>
    <message>
        <source>History and notifications</source>
        <translation>Historial y notificaciones</translation>
    </message>
    <message>
        <source>Keep history (days)</source>
        <translation>Guardar historial (días)</translation>
    </message>
    <message>
        <source>Older entries are deleted</source>
        <translation>Las entradas más antiguas se borran</translation>
    </message>
    <message>
        <source>Desktop notifications</source>
        <translation>Notificaciones de escritorio</translation>
    </message>
    <message>
        <source>When the connection is lost, comes back, or is unstable beyond your router; at most one a minute</source>
        <translation>Cuando la conexión se pierde, vuelve o es inestable más allá de tu router; como mucho una por minuto</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Borrar historial</translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation>¿Borrar el historial?</translation>
    </message>
    <message>
        <source>Every recorded check, outage, diagnosis and test result is deleted from this computer. This cannot be undone.</source>
        <translation>Se borran de este ordenador todas las comprobaciones, cortes, diagnósticos y resultados de pruebas guardados. No se puede deshacer.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>History is not cleared yet: the history writer has not answered.</source>
        <translation>El historial aún no se ha borrado: el proceso que escribe el historial no ha respondido.</translation>
    </message>
    <message>
        <source>History cleared.</source>
        <translation>Historial borrado.</translation>
    </message>
    <message>
        <source>Could not write %1; the history and notification options hold until the program ends.</source>
        <translation>No se pudo escribir %1; las opciones de historial y notificaciones valen hasta que se cierre el programa.</translation>
    </message>
    <message>
        <source>Settings saved.</source>
        <translation>Ajustes guardados.</translation>
    </message>
    <message>
        <source>Reset settings?</source>
        <translation>¿Restablecer los ajustes?</translation>
    </message>
    <message>
        <source>All intervals, thresholds and limits go back to defaults. A saved DNS backup is kept so you can still restore your DNS.</source>
        <translation>Todos los intervalos, umbrales y límites vuelven a sus valores predeterminados. Se conserva la copia del DNS guardada para que aún puedas restaurar tu DNS.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Settings reset to defaults.</source>
        <translation>Ajustes restablecidos a los valores predeterminados.</translation>
    </message>
    <message>
        <source>Always in English</source>
        <translation>Siempre en inglés</translation>
    </message>
    <message>
        <source>Shows Pelinor in English whatever the system&apos;s language, from the next start</source>
        <translation>Muestra Pelinor en inglés sea cual sea el idioma del sistema, desde el próximo inicio</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Keep monitoring when the window is closed</source>
        <translation>Seguir supervisando con la ventana cerrada</translation>
    </message>
    <message>
        <source>Closing the window leaves the program in the tray, checking and recording the connection</source>
        <translation>Al cerrar la ventana, el programa sigue en la bandeja del sistema comprobando y registrando la conexión</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Starts in the tray with monitoring on when you log in</source>
        <translation>Se inicia en la bandeja con la supervisión activa al iniciar sesión</translation>
    </message>
    <message>
        <source>This desktop has no tray to keep the program in, so closing the window ends the program.</source>
        <translation>Este escritorio no tiene bandeja donde dejar el programa, así que cerrar la ventana cierra el programa.</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>En segundo plano</translation>
    </message>
    <message>
        <source>Start at login could not be changed: %1</source>
        <translation>No se pudo cambiar el inicio al iniciar sesión: %1</translation>
    </message>
</context>
<context>
    <name>StartAtLogin</name>
    <message>
        <source>%1 could not be removed.</source>
        <translation>No se pudo eliminar %1.</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written in an autostart entry.</source>
        <translation>la ruta del programa no se puede escribir en una entrada de inicio automático.</translation>
    </message>
    <message>
        <source>%1 could not be created.</source>
        <translation>No se pudo crear %1.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>No se pudo escribir %1.</translation>
    </message>
    <message>
        <source>the Run value could not be removed (error %1).</source>
        <translation>no se pudo eliminar el valor Run (error %1).</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written in the Run value.</source>
        <translation>la ruta del programa no se puede escribir en el valor Run.</translation>
    </message>
    <message>
        <source>the Run value could not be written (error %1).</source>
        <translation>no se pudo escribir el valor Run (error %1).</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Settings and history are not saved: %1.</source>
        <translation>Los ajustes y el historial no se guardan: %1.</translation>
    </message>
    <message>
        <source>Ready. Press START BOOST to begin monitoring.</source>
        <translation>Listo. Pulsa INICIAR BOOST para empezar la supervisión.</translation>
    </message>
    <message>
        <source>Start-up failed: </source>
        <translation>Falló el inicio: </translation>
    </message>
    <message>
        <source>Network refresh failed: </source>
        <translation>Falló la actualización de la red: </translation>
    </message>
    <message>
        <source>Stopping monitoring failed: </source>
        <translation>Falló la detención de la supervisión: </translation>
    </message>
</context>
<context>
    <name>StatusTray</name>
    <message>
        <source>Monitoring operation failed: </source>
        <translation>Falló la operación de supervisión: </translation>
    </message>
    <message>
        <source>Pelinor: %1</source>
        <translation>Pelinor: %1</translation>
    </message>
    <message>
        <source>Start monitoring</source>
        <translation>Iniciar la supervisión</translation>
    </message>
    <message>
        <source>Stop monitoring</source>
        <translation>Detener la supervisión</translation>
    </message>
    <message>
        <source>Open Pelinor</source>
        <translation>Abrir Pelinor</translation>
    </message>
    <message>
        <source>Open history</source>
        <translation>Abrir el historial</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>Widgets</name>
    <message>
        <source>Network settings</source>
        <translation>Configuración de red</translation>
    </message>
    <message>
        <source>Linux network diagnostics</source>
        <translation>Diagnóstico de red de Linux</translation>
    </message>
    <message>
        <source>The system will ask for administrator permission.</source>
        <translation>El sistema pedirá permiso de administrador.</translation>
    </message>
    <message>
        <source>Opens the desktop&apos;s network settings tool</source>
        <translation>Abre la configuración de red del escritorio</translation>
    </message>
    <message>
        <source>Windows network diagnostics</source>
        <translation>Diagnóstico de red de Windows</translation>
    </message>
    <message>
        <source>Windows will ask for administrator permission.</source>
        <translation>Windows pedirá permiso de administrador.</translation>
    </message>
    <message>
        <source>Opens the Windows network settings</source>
        <translation>Abre la configuración de red de Windows</translation>
    </message>
    <message>
        <source> chart</source>
        <translation> (gráfico)</translation>
    </message>
    <message>
        <source>Newest: </source>
        <translation>Último valor: </translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Stability %1</source>
        <translation>Estabilidad %1</translation>
    </message>
    <message>
        <source>Stability score %1 of 100</source>
        <translation>Puntuación de estabilidad %1 de 100</translation>
    </message>
    <message>
        <source>No stability score</source>
        <translation>Sin puntuación de estabilidad</translation>
    </message>
    <message>
        <source>STABILITY</source>
        <translation>ESTABILIDAD</translation>
    </message>
</context>
</TS>
