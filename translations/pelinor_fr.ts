<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Checkup</name>
    <message>
        <source>The check was cancelled.</source>
        <translation>La vérification a été annulée.</translation>
    </message>
    <message>
        <source>The check did not finish within %1 s.</source>
        <translation>La vérification ne s&apos;est pas terminée en %1 s.</translation>
    </message>
    <message>
        <source>The check failed: %1.</source>
        <translation>La vérification a échoué : %1.</translation>
    </message>
    <message>
        <source>The check failed.</source>
        <translation>La vérification a échoué.</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Liaison</translation>
    </message>
    <message>
        <source>Router</source>
        <translation>Routeur</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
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
        <translation>MTU du chemin</translation>
    </message>
    <message>
        <source>Captive portal</source>
        <translation>Portail captif</translation>
    </message>
    <message>
        <source>Under load</source>
        <translation>En charge</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Bien</translation>
    </message>
    <message>
        <source>Worth a look</source>
        <translation>À surveiller</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>Could not check</source>
        <translation>Vérification impossible</translation>
    </message>
    <message>
        <source>The checkup could not examine this connection.</source>
        <translation>Le bilan n&apos;a pas pu examiner cette connexion.</translation>
    </message>
    <message>
        <source>Your connection is fine: every check passed.</source>
        <translation>Votre connexion va bien : toutes les vérifications sont passées.</translation>
    </message>
    <message>
        <source>Your connection looks fine; 1 check could not run.</source>
        <translation>Votre connexion semble bien ; 1 vérification n&apos;a pas pu se faire.</translation>
    </message>
    <message>
        <source>Your connection looks fine; %1 checks could not run.</source>
        <translation>Votre connexion semble bien ; %1 vérifications n&apos;ont pas pu se faire.</translation>
    </message>
    <message>
        <source>The computer has no DNS server this check can ask.</source>
        <translation>L&apos;ordinateur n&apos;a aucun serveur DNS que cette vérification puisse interroger.</translation>
    </message>
    <message>
        <source>Switch to another DNS server.</source>
        <translation>Passez à un autre serveur DNS.</translation>
    </message>
    <message>
        <source>Switch to %1.</source>
        <translation>Passez à %1.</translation>
    </message>
    <message>
        <source>Your DNS server %1 does not answer.</source>
        <translation>Votre serveur DNS %1 ne répond pas.</translation>
    </message>
    <message>
        <source>Your DNS server %1 gives an address for names that do not exist: it rewrites failures, so mistyped addresses open someone else&apos;s page.</source>
        <translation>Votre serveur DNS %1 donne une adresse pour des noms qui n&apos;existent pas : il réécrit les erreurs, et une adresse mal tapée ouvre la page de quelqu&apos;un d&apos;autre.</translation>
    </message>
    <message>
        <source>Use a DNS server that answers honestly.</source>
        <translation>Utilisez un serveur DNS qui répond honnêtement.</translation>
    </message>
    <message>
        <source>Use an honest DNS server: %1.</source>
        <translation>Utilisez un serveur DNS honnête : %1.</translation>
    </message>
    <message>
        <source>Your DNS server %1 left a question unanswered.</source>
        <translation>Votre serveur DNS %1 a laissé une question sans réponse.</translation>
    </message>
    <message>
        <source>%1 ms for a known name and %2 ms for a new one</source>
        <translation>%1 ms pour un nom connu et %2 ms pour un nouveau</translation>
    </message>
    <message>
        <source>Your DNS server %1 is slow: %2.</source>
        <translation>Votre serveur DNS %1 est lent : %2.</translation>
    </message>
    <message>
        <source>Your DNS server %1 answers honestly, in %2.</source>
        <translation>Votre serveur DNS %1 répond honnêtement, en %2.</translation>
    </message>
    <message>
        <source>This network has no IPv6; everything goes over IPv4, which is fine.</source>
        <translation>Ce réseau n&apos;a pas d&apos;IPv6 ; tout passe par IPv4, ce qui convient.</translation>
    </message>
    <message>
        <source>IPv6 works: a connection to %1 took %2 ms.</source>
        <translation>IPv6 fonctionne : une connexion vers %1 a pris %2 ms.</translation>
    </message>
    <message>
        <source>The network gives an IPv6 address, but connections over IPv6 fail, so some sites may open slowly.</source>
        <translation>Le réseau donne une adresse IPv6, mais les connexions en IPv6 échouent : certains sites peuvent s&apos;ouvrir lentement.</translation>
    </message>
    <message>
        <source>Restart the router; if it persists, turn IPv6 off on the router or ask your provider.</source>
        <translation>Redémarrez le routeur ; si cela continue, désactivez IPv6 sur le routeur ou demandez à votre fournisseur.</translation>
    </message>
    <message>
        <source>1 strong network</source>
        <translation>1 réseau fort</translation>
    </message>
    <message>
        <source>%1 strong networks</source>
        <translation>%1 réseaux forts</translation>
    </message>
    <message>
        <source>The computer has no network connection.</source>
        <translation>L&apos;ordinateur n&apos;a aucune connexion réseau.</translation>
    </message>
    <message>
        <source>Plug in the cable or join a Wi-Fi network.</source>
        <translation>Branchez le câble ou rejoignez un réseau Wi-Fi.</translation>
    </message>
    <message>
        <source>The cable link runs at only %1 Mbit/s.</source>
        <translation>La liaison par câble ne fonctionne qu&apos;à %1 Mbit/s.</translation>
    </message>
    <message>
        <source>Try another cable or another port on the router.</source>
        <translation>Essayez un autre câble ou un autre port du routeur.</translation>
    </message>
    <message>
        <source>Connected by cable at %1 Mbit/s.</source>
        <translation>Connecté par câble à %1 Mbit/s.</translation>
    </message>
    <message>
        <source>Connected by cable.</source>
        <translation>Connecté par câble.</translation>
    </message>
    <message>
        <source>Connected over %1.</source>
        <translation>Connecté via %1.</translation>
    </message>
    <message>
        <source>, %1% signal</source>
        <translation>, %1% de signal</translation>
    </message>
    <message>
        <source>Connected by Wi-Fi%1.</source>
        <translation>Connecté en Wi-Fi%1.</translation>
    </message>
    <message>
        <source>Your Wi-Fi shares channel %1 with %2; losses start there.</source>
        <translation>Votre Wi-Fi partage le canal %1 avec %2 ; les pertes commencent là.</translation>
    </message>
    <message>
        <source>Move the router to channel %1</source>
        <translation>Passez le routeur sur le canal %1</translation>
    </message>
    <message>
        <source>Use 5 GHz</source>
        <translation>Utilisez le 5 GHz</translation>
    </message>
    <message>
        <source> or use 5 GHz</source>
        <translation> ou utilisez le 5 GHz</translation>
    </message>
    <message>
        <source>Move the router to a freer %1 channel</source>
        <translation>Passez le routeur sur un canal %1 plus libre</translation>
    </message>
    <message>
        <source>Use a cable where you can.</source>
        <translation>Utilisez un câble quand c&apos;est possible.</translation>
    </message>
    <message>
        <source>Connected by Wi-Fi on channel %1 (%2)%3; %4 share the channel.</source>
        <translation>Connecté en Wi-Fi sur le canal %1 (%2)%3 ; %4 partagent le canal.</translation>
    </message>
    <message>
        <source>no strong networks</source>
        <translation>aucun réseau fort</translation>
    </message>
    <message>
        <source>The Wi-Fi signal is weak (%1%).</source>
        <translation>Le signal Wi-Fi est faible (%1%).</translation>
    </message>
    <message>
        <source>Move closer to the router, or move it higher and away from walls.</source>
        <translation>Rapprochez-vous du routeur, ou placez-le plus haut et loin des murs.</translation>
    </message>
    <message>
        <source>The connection could not be read.</source>
        <translation>La connexion n&apos;a pas pu être lue.</translation>
    </message>
    <message>
        <source>The system did not describe the connection.</source>
        <translation>Le système n&apos;a pas décrit la connexion.</translation>
    </message>
    <message>
        <source>No packet came back from the DNS server, so packet sizes could not be tried.</source>
        <translation>Aucun paquet n&apos;est revenu du serveur DNS : les tailles de paquets n&apos;ont pas pu être essayées.</translation>
    </message>
    <message>
        <source>The DNS server takes no queries above 1232 bytes, so full-size packets could not be tried.</source>
        <translation>Le serveur DNS n&apos;accepte pas de requêtes de plus de 1232 octets : les paquets pleine taille n&apos;ont pas pu être essayés.</translation>
    </message>
    <message>
        <source>Full-size packets (%1 bytes) pass without being split.</source>
        <translation>Les paquets pleine taille (%1 octets) passent sans être découpés.</translation>
    </message>
    <message>
        <source>The path carries packets of at most %1 bytes and says so, so the computer sends smaller ones.</source>
        <translation>Le chemin transporte des paquets de %1 octets au plus et le signale : l&apos;ordinateur en envoie de plus petits.</translation>
    </message>
    <message>
        <source>Packets larger than %1 bytes silently vanish on the way (an MTU black hole): large pages and downloads may stall.</source>
        <translation>Les paquets de plus de %1 octets disparaissent en route sans prévenir (un trou noir MTU) : les grandes pages et les téléchargements peuvent bloquer.</translation>
    </message>
    <message>
        <source>Set this connection&apos;s MTU to %1 bytes, or ask your provider to fix the path.</source>
        <translation>Réglez la MTU de cette connexion sur %1 octets, ou demandez à votre fournisseur de réparer le chemin.</translation>
    </message>
    <message>
        <source>There is no DNS server to send test packets to.</source>
        <translation>Il n&apos;y a aucun serveur DNS auquel envoyer des paquets de test.</translation>
    </message>
    <message>
        <source>The computer knows no router to ask.</source>
        <translation>L&apos;ordinateur ne connaît aucun routeur à interroger.</translation>
    </message>
    <message>
        <source>The router does not answer.</source>
        <translation>Le routeur ne répond pas.</translation>
    </message>
    <message>
        <source>Restart the router, then check its cable or Wi-Fi.</source>
        <translation>Redémarrez le routeur, puis vérifiez son câble ou son Wi-Fi.</translation>
    </message>
    <message>
        <source>%1% lost, %2 ms typical, %3 ms at worst</source>
        <translation>%1% perdus, %2 ms en général, %3 ms au pire</translation>
    </message>
    <message>
        <source>The way to the router loses packets: %1.</source>
        <translation>Le trajet vers le routeur perd des paquets : %1.</translation>
    </message>
    <message>
        <source>Move closer to the router or use a cable; restart the router if it persists.</source>
        <translation>Rapprochez-vous du routeur ou utilisez un câble ; redémarrez le routeur si cela continue.</translation>
    </message>
    <message>
        <source>The way to the router is uneven: %1.</source>
        <translation>Le trajet vers le routeur est irrégulier : %1.</translation>
    </message>
    <message>
        <source>Move closer to the router or use a cable.</source>
        <translation>Rapprochez-vous du routeur ou utilisez un câble.</translation>
    </message>
    <message>
        <source>The router answers: %1.</source>
        <translation>Le routeur répond : %1.</translation>
    </message>
    <message>
        <source> Its DNS server does not answer.</source>
        <translation> Son serveur DNS ne répond pas.</translation>
    </message>
    <message>
        <source>Restart the router, or use another DNS server.</source>
        <translation>Redémarrez le routeur, ou utilisez un autre serveur DNS.</translation>
    </message>
    <message>
        <source> Its DNS server answers.</source>
        <translation> Son serveur DNS répond.</translation>
    </message>
    <message>
        <source>A sign-in page stands between you and the internet.</source>
        <translation>Une page de connexion se trouve entre vous et Internet.</translation>
    </message>
    <message>
        <source>Open a web page and sign in or accept the terms.</source>
        <translation>Ouvrez une page web et connectez-vous ou acceptez les conditions.</translation>
    </message>
    <message>
        <source>The system reports internet access, but a test page did not load.</source>
        <translation>Le système signale un accès à Internet, mais une page de test ne s&apos;est pas chargée.</translation>
    </message>
    <message>
        <source>A test page did not load: there is no way to the internet.</source>
        <translation>Une page de test ne s&apos;est pas chargée : aucun chemin vers Internet.</translation>
    </message>
    <message>
        <source>Restart the router; if it persists, ask your provider.</source>
        <translation>Redémarrez le routeur ; si cela continue, demandez à votre fournisseur.</translation>
    </message>
    <message>
        <source>A test page loads, but the system believes there is no internet access.</source>
        <translation>Une page de test se charge, mais le système croit qu&apos;il n&apos;y a pas d&apos;accès à Internet.</translation>
    </message>
    <message>
        <source>Some programs may wait for the system; reconnecting usually settles it.</source>
        <translation>Certains programmes peuvent attendre le système ; une reconnexion règle généralement cela.</translation>
    </message>
    <message>
        <source>No sign-in page in the way, and the system agrees the internet is reachable.</source>
        <translation>Aucune page de connexion sur le chemin, et le système confirme qu&apos;Internet est joignable.</translation>
    </message>
    <message>
        <source>No sign-in page in the way; the internet is reachable.</source>
        <translation>Aucune page de connexion sur le chemin ; Internet est joignable.</translation>
    </message>
    <message>
        <source>The program is closing.</source>
        <translation>Le programme se ferme.</translation>
    </message>
    <message>
        <source>This device cannot trace the path.</source>
        <translation>Cet appareil ne peut pas tracer le chemin.</translation>
    </message>
    <message>
        <source>Another path trace is still running.</source>
        <translation>Un autre traçage du chemin est encore en cours.</translation>
    </message>
    <message>
        <source>No speed test measured the line under load in the last hour.</source>
        <translation>Aucun test de vitesse n&apos;a mesuré la ligne en charge dans la dernière heure.</translation>
    </message>
    <message>
        <source>A speed test just now measured the line under load: %1.</source>
        <translation>Un test de vitesse vient de mesurer la ligne en charge : %1.</translation>
    </message>
    <message>
        <source>A speed test %1 min ago measured the line under load: %2.</source>
        <translation>Un test de vitesse a mesuré la ligne en charge il y a %1 min : %2.</translation>
    </message>
    <message>
        <source>A router with smart queue management (SQM) or QoS keeps calls and games smooth while the line is full.</source>
        <translation>Un routeur avec gestion intelligente des files d&apos;attente (SQM) ou QoS garde appels et jeux fluides même quand la ligne est saturée.</translation>
    </message>
    <message>
        <source>%1 (%2): %3 ms cached, %4 ms uncached</source>
        <translation>%1 (%2) : %3 ms avec cache, %4 ms sans cache</translation>
    </message>
</context>
<context>
    <name>CheckupList</name>
    <message>
        <source>1 problem</source>
        <translation>1 problème</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 problèmes</translation>
    </message>
    <message>
        <source>%1 worth a look</source>
        <translation>%1 à surveiller</translation>
    </message>
    <message>
        <source>%1 fine</source>
        <translation>%1 bien</translation>
    </message>
    <message>
        <source>%1 could not check</source>
        <translation>%1 impossibles à vérifier</translation>
    </message>
    <message>
        <source>no checks</source>
        <translation>aucune vérification</translation>
    </message>
    <message>
        <source>No checkups in the last %1. Run one from Diagnostics and what it found is kept here, each check in a sentence.</source>
        <translation>Aucun bilan ces %1 derniers. Lancez-en un depuis le Diagnostic et ce qu&apos;il a trouvé est gardé ici, chaque vérification en une phrase.</translation>
    </message>
    <message>
        <source>1 earlier checkup of this range is in the report.</source>
        <translation>1 bilan plus ancien de cette période est dans le rapport.</translation>
    </message>
    <message>
        <source>%1 earlier checkups of this range are in the report.</source>
        <translation>%1 bilans plus anciens de cette période sont dans le rapport.</translation>
    </message>
    <message>
        <source>Show findings</source>
        <translation>Afficher les constats</translation>
    </message>
    <message>
        <source>Checkup of %1: %2. %3</source>
        <translation>Bilan du %1 : %2. %3</translation>
    </message>
    <message>
        <source>Show the findings of the checkup of %1</source>
        <translation>Afficher les constats du bilan du %1</translation>
    </message>
    <message>
        <source>Hide findings</source>
        <translation>Masquer les constats</translation>
    </message>
    <message>
        <source>Hide the findings of the checkup of %1</source>
        <translation>Masquer les constats du bilan du %1</translation>
    </message>
</context>
<context>
    <name>CheckupPanel</name>
    <message>
        <source>Run speed test (up to %1 MB)</source>
        <translation>Lancer le test de vitesse (jusqu&apos;à %1 MB)</translation>
    </message>
    <message>
        <source>Grades the line under load; the speed test moves up to %1 MB of test data.</source>
        <translation>Évalue la ligne en charge ; le test de vitesse transfère jusqu&apos;à %1 MB de données de test.</translation>
    </message>
    <message>
        <source>Testing speed...</source>
        <translation>Test de vitesse...</translation>
    </message>
</context>
<context>
    <name>ControlsPanel</name>
    <message>
        <source>Connection details, path trace and checkup (%1 runs the checkup)</source>
        <translation>Détails de la connexion, traçage du chemin et bilan (%1 lance le bilan)</translation>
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
        <translation>Données mobiles</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source> A router with smart queue management (SQM) or QoS fixes this.</source>
        <translation> Un routeur avec gestion intelligente des files d&apos;attente (SQM) ou QoS règle ce problème.</translation>
    </message>
    <message>
        <source>Calls, games and streaming stay smooth even while the line is full.</source>
        <translation>Appels, jeux et streaming restent fluides même quand la ligne est saturée.</translation>
    </message>
    <message>
        <source>Calls, games and streaming stay smooth while something else downloads.</source>
        <translation>Appels, jeux et streaming restent fluides pendant qu&apos;un autre téléchargement tourne.</translation>
    </message>
    <message>
        <source>Calls and streaming stay smooth while something else downloads; fast online games may feel a little slower.</source>
        <translation>Appels et streaming restent fluides pendant un autre téléchargement ; les jeux en ligne rapides peuvent sembler un peu plus lents.</translation>
    </message>
    <message>
        <source>Video calls may stutter and online games lag while something else downloads; streaming copes.</source>
        <translation>Les appels vidéo peuvent saccader et les jeux en ligne ralentir pendant un autre téléchargement ; le streaming tient.</translation>
    </message>
    <message>
        <source>Video calls break up and online games lag badly while something else downloads; streams may pause to buffer.</source>
        <translation>Les appels vidéo se coupent et les jeux en ligne rament fortement pendant un autre téléchargement ; les vidéos peuvent s&apos;arrêter pour charger.</translation>
    </message>
    <message>
        <source>While something else downloads, video calls and online games become unusable and streams stall.</source>
        <translation>Pendant un autre téléchargement, appels vidéo et jeux en ligne deviennent inutilisables et les vidéos se figent.</translation>
    </message>
    <message>
        <source>Latency under load: not measured (the latency probe did not answer before the test).</source>
        <translation>Latence en charge : non mesurée (la mesure de latence n&apos;a pas répondu avant le test).</translation>
    </message>
    <message>
        <source>Latency under load: not measured (too few probes answered while the line was full).</source>
        <translation>Latence en charge : non mesurée (trop peu de mesures ont répondu pendant que la ligne était saturée).</translation>
    </message>
    <message>
        <source>Latency under load: +%1 ms on %2 (grade %3). %4</source>
        <translation>Latence en charge : +%1 ms en %2 (note %3). %4</translation>
    </message>
    <message>
        <source>Responsiveness: %1 round trips a minute (%2).</source>
        <translation>Réactivité : %1 allers-retours par minute (%2).</translation>
    </message>
    <message>
        <source>Idle %1</source>
        <translation>Au repos %1</translation>
    </message>
    <message>
        <source> (jitter %1)</source>
        <translation> (jitter %1)</translation>
    </message>
    <message>
        <source>; under load %1 on download, %2 on upload.</source>
        <translation> ; en charge %1 en téléchargement, %2 en envoi.</translation>
    </message>
    <message>
        <source>not measured</source>
        <translation>non mesuré</translation>
    </message>
    <message>
        <source>+%1 ms on %2, grade %3</source>
        <translation>+%1 ms en %2, note %3</translation>
    </message>
    <message>
        <source>, %1 round trips a minute</source>
        <translation>, %1 allers-retours par minute</translation>
    </message>
    <message>
        <source> (idle %1 ms)</source>
        <translation> (au repos %1 ms)</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>il est trop gros</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>il est endommagé</translation>
    </message>
    <message>
        <source>options.json kept aside as options.json.bad (%1); the defaults are used.</source>
        <translation>options.json mis de côté sous options.json.bad (%1) ; les valeurs par défaut sont utilisées.</translation>
    </message>
    <message>
        <source>download</source>
        <translation>réception</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>envoi</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>just now</source>
        <translation>à l&apos;instant</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>il y a %1 h</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>il y a %1 min</translation>
    </message>
    <message>
        <source>Test internet speed</source>
        <translation>Tester la vitesse</translation>
    </message>
    <message>
        <source>Testing download...</source>
        <translation>Test du téléchargement...</translation>
    </message>
    <message>
        <source>Testing upload...</source>
        <translation>Test de l&apos;envoi...</translation>
    </message>
    <message>
        <source>Testing latency...</source>
        <translation>Test de la latence...</translation>
    </message>
    <message>
        <source>Testing DNS...</source>
        <translation>Test DNS...</translation>
    </message>
    <message>
        <source>Test DNS</source>
        <translation>Tester le DNS</translation>
    </message>
    <message>
        <source>%1 of %2 MB</source>
        <translation>%1 sur %2 MB</translation>
    </message>
    <message>
        <source>%1 Mbps · %2</source>
        <translation>%1 Mbps · %2</translation>
    </message>
    <message>
        <source>%1 of %2 resolvers done</source>
        <translation>%1 serveurs DNS sur %2 testés</translation>
    </message>
    <message>
        <source>Background checks enabled.</source>
        <translation>Vérifications en arrière-plan activées.</translation>
    </message>
    <message>
        <source>Background checks disabled: passive mode, no outbound traffic.</source>
        <translation>Vérifications en arrière-plan désactivées : mode passif, rien n&apos;est envoyé.</translation>
    </message>
    <message>
        <source>Auto adaptive</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Background checks</source>
        <translation>Vérifications en arrière-plan</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostic</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Monitoring mode</source>
        <translation>Mode de surveillance</translation>
    </message>
    <message>
        <source>Cancel speed test</source>
        <translation>Annuler le test de vitesse</translation>
    </message>
    <message>
        <source>Cancel DNS test</source>
        <translation>Annuler le test DNS</translation>
    </message>
    <message>
        <source>Speed test</source>
        <translation>Test de vitesse</translation>
    </message>
    <message>
        <source>DNS test</source>
        <translation>Test DNS</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Annulation...</translation>
    </message>
    <message>
        <source>Settings could not be saved: </source>
        <translation>Les réglages n&apos;ont pas pu être enregistrés : </translation>
    </message>
    <message>
        <source> failed: </source>
        <translation> a échoué : </translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Tableau de bord</translation>
    </message>
    <message>
        <source>DISCONNECTED</source>
        <translation>DÉCONNECTÉ</translation>
    </message>
    <message>
        <source>Pelinor logo</source>
        <translation>Logo de Pelinor</translation>
    </message>
    <message>
        <source>Network checker &amp; doctor</source>
        <translation>Vérificateur et docteur réseau</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>About Pelinor</source>
        <translation>À propos de Pelinor</translation>
    </message>
    <message>
        <source>Version, licence, what the program contacts and where its files are</source>
        <translation>Version, licence, ce que le programme contacte et où sont ses fichiers</translation>
    </message>
    <message>
        <source>About could not be shown: </source>
        <translation>« À propos » n&apos;a pas pu être affiché : </translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Network is quiet. Passive mode: nothing is sent or measured.</source>
        <translation>Le réseau est calme. Mode passif : rien n&apos;est envoyé ni mesuré.</translation>
    </message>
    <message>
        <source>Passive mode: nothing is sent or measured.</source>
        <translation>Mode passif : rien n&apos;est envoyé ni mesuré.</translation>
    </message>
    <message>
        <source>Heavy traffic detected. Passive mode: nothing is sent or measured.</source>
        <translation>Trafic important détecté. Mode passif : rien n&apos;est envoyé ni mesuré.</translation>
    </message>
    <message>
        <source>Monitoring is off. Nothing is being sent.</source>
        <translation>La surveillance est arrêtée. Rien n&apos;est envoyé.</translation>
    </message>
    <message>
        <source>Network is quiet. Minimal check rate.</source>
        <translation>Le réseau est calme. Vérifications au minimum.</translation>
    </message>
    <message>
        <source>Regular lightweight checks.</source>
        <translation>Vérifications légères et régulières.</translation>
    </message>
    <message>
        <source>Heavy traffic detected. Backing off to stay out of the way.</source>
        <translation>Trafic important détecté. Les vérifications s&apos;espacent pour ne pas gêner.</translation>
    </message>
    <message>
        <source>Loss or jitter detected. Running controlled diagnostics.</source>
        <translation>Pertes ou jitter détectés. Diagnostic contrôlé en cours.</translation>
    </message>
    <message>
        <source>No connectivity. Waiting for the network to return.</source>
        <translation>Pas de connexion. En attente du retour du réseau.</translation>
    </message>
    <message>
        <source>This network wants you to sign in before it lets traffic through.</source>
        <translation>Ce réseau demande de vous connecter avant de laisser passer le trafic.</translation>
    </message>
    <message>
        <source>median %1 · jitter %2 · loss %3</source>
        <translation>médiane %1 · jitter %2 · perte %3</translation>
    </message>
    <message>
        <source>Monitoring operation failed: </source>
        <translation>L&apos;opération de surveillance a échoué : </translation>
    </message>
    <message>
        <source>Live latency: N/A</source>
        <translation>Latence en direct : N/D</translation>
    </message>
    <message>
        <source>Live latency: %1</source>
        <translation>Latence en direct : %1</translation>
    </message>
    <message>
        <source>START BOOST</source>
        <translation>LANCER BOOST</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>ARRÊTER</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Surveillance</translation>
    </message>
    <message>
        <source>Start monitoring the connection</source>
        <translation>Lancer la surveillance de la connexion</translation>
    </message>
    <message>
        <source>Stop monitoring; nothing more is sent</source>
        <translation>Arrêter la surveillance ; plus rien n&apos;est envoyé</translation>
    </message>
    <message>
        <source>LIVE LATENCY</source>
        <translation>LATENCE EN DIRECT</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Network activity log</source>
        <translation>Journal d&apos;activité réseau</translation>
    </message>
    <message>
        <source>Clear the activity log</source>
        <translation>Effacer le journal d&apos;activité</translation>
    </message>
    <message>
        <source>LOSS </source>
        <translation>PERTE </translation>
    </message>
    <message>
        <source>LOSS %1%</source>
        <translation>PERTE %1%</translation>
    </message>
    <message>
        <source>Press START BOOST to begin</source>
        <translation>Appuyez sur LANCER BOOST pour commencer</translation>
    </message>
    <message>
        <source>Waiting for first probe...</source>
        <translation>En attente de la première mesure...</translation>
    </message>
    <message>
        <source>Shown while monitoring</source>
        <translation>Affiché pendant la surveillance</translation>
    </message>
    <message>
        <source>Sampling system counters...</source>
        <translation>Lecture des compteurs du système...</translation>
    </message>
    <message>
        <source>Speed tests run only when you press &quot;Test internet speed&quot;.</source>
        <translation>Les tests de vitesse ne se lancent que si vous appuyez sur « Tester la vitesse ».</translation>
    </message>
    <message>
        <source>Activity state</source>
        <translation>État d&apos;activité</translation>
    </message>
    <message>
        <source>Min / max</source>
        <translation>Min / max</translation>
    </message>
    <message>
        <source>%1 / %2 ms</source>
        <translation>%1 / %2 ms</translation>
    </message>
    <message>
        <source>Baseline</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>%1/%2 answered</source>
        <translation>%1/%2 réponses</translation>
    </message>
    <message>
        <source>Now down</source>
        <translation>Réception actuelle</translation>
    </message>
    <message>
        <source>Now up</source>
        <translation>Envoi actuel</translation>
    </message>
    <message>
        <source>Live latency (TCP RTT to 1.1.1.1)</source>
        <translation>Latence en direct (RTT TCP vers 1.1.1.1)</translation>
    </message>
    <message>
        <source>Latency chart</source>
        <translation>Graphique de latence</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latence</translation>
    </message>
    <message>
        <source>Live throughput (all apps)</source>
        <translation>Débit en direct (toutes les applis)</translation>
    </message>
    <message>
        <source>Read from OS byte counters. No traffic is generated to measure this.</source>
        <translation>Lu dans les compteurs d&apos;octets du système. Aucun trafic n&apos;est créé pour cette mesure.</translation>
    </message>
    <message>
        <source>Throughput chart</source>
        <translation>Graphique de débit</translation>
    </message>
    <message>
        <source>Traffic counters unavailable</source>
        <translation>Compteurs de trafic indisponibles</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>Speed test history</source>
        <translation>Historique des tests de vitesse</translation>
    </message>
    <message>
        <source>Speed test history chart</source>
        <translation>Graphique de l&apos;historique des tests de vitesse</translation>
    </message>
    <message>
        <source>Latency under load</source>
        <translation>Latence en charge</translation>
    </message>
    <message>
        <source>Last test: down %1 Mbps, up %2 Mbps. %3</source>
        <translation>Dernier test : réception %1 Mbps, envoi %2 Mbps. %3</translation>
    </message>
    <message>
        <source>% signal</source>
        <translation>% de signal</translation>
    </message>
    <message>
        <source>Mbps link</source>
        <translation>Mbps de lien</translation>
    </message>
    <message>
        <source>Last test </source>
        <translation>Dernier test </translation>
    </message>
    <message>
        <source>Run a speed test</source>
        <translation>Lancer un test de vitesse</translation>
    </message>
    <message>
        <source>Data used by app</source>
        <translation>Données utilisées par l&apos;appli</translation>
    </message>
    <message>
        <source>%1 checks sent</source>
        <translation>%1 vérifications envoyées</translation>
    </message>
    <message>
        <source>Start monitoring or run a DNS test to get recommendations.</source>
        <translation>Lancez la surveillance ou un test DNS pour obtenir des conseils.</translation>
    </message>
    <message>
        <source>No problems detected. Nothing to change.</source>
        <translation>Aucun problème détecté. Rien à changer.</translation>
    </message>
    <message>
        <source>Collecting measurements (need at least 5 probes)...</source>
        <translation>Collecte des mesures (au moins 5 mesures nécessaires)...</translation>
    </message>
    <message>
        <source>Open sign-in page</source>
        <translation>Ouvrir la page de connexion</translation>
    </message>
    <message>
        <source>Optimization recommendations</source>
        <translation>Conseils d&apos;optimisation</translation>
    </message>
    <message>
        <source>Recommendation</source>
        <translation>Conseil</translation>
    </message>
    <message>
        <source>The portal gave no address: any web page you open in your browser should lead to it.</source>
        <translation>Le portail n&apos;a pas donné d&apos;adresse : toute page web ouverte dans votre navigateur devrait y mener.</translation>
    </message>
    <message>
        <source>Sign-in page: %1</source>
        <translation>Page de connexion : %1</translation>
    </message>
    <message>
        <source>State %1 -&gt; %2. %3</source>
        <translation>État %1 -&gt; %2. %3</translation>
    </message>
    <message>
        <source>Checkup</source>
        <translation>Bilan</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Pelinor %1, a network checker and doctor.</source>
        <translation>Pelinor %1, un vérificateur et docteur réseau.</translation>
    </message>
    <message>
        <source>(development build)</source>
        <translation>(version de développement)</translation>
    </message>
    <message>
        <source>Licensed under the Apache License 2.0. The bundled Roboto and Material Icons fonts are under the same licence.</source>
        <translation>Sous licence Apache License 2.0. Les polices Roboto et Material Icons fournies sont sous la même licence.</translation>
    </message>
    <message>
        <source>What the program contacts</source>
        <translation>Ce que le programme contacte</translation>
    </message>
    <message>
        <source>Nothing until you press START BOOST. Notifications go to this computer&apos;s own notification service.</source>
        <translation>Rien tant que vous n&apos;appuyez pas sur LANCER BOOST. Les notifications vont au service de notifications de cet ordinateur.</translation>
    </message>
    <message>
        <source>While monitoring is on with background checks, each check is a TCP handshake with 1.1.1.1:443, falling back to 8.8.8.8:443 and 9.9.9.9:443; now and then an HTTP request to http://connectivitycheck.gstatic.com/generate_204. When the connection turns unstable, a diagnosis pings your router and sends one DNS query (for google.com) to your DNS server. On a network without IPv4 the same providers&apos; IPv6 addresses are used.</source>
        <translation>Tant que la surveillance tourne avec les vérifications en arrière-plan, chaque vérification est une poignée de main TCP avec 1.1.1.1:443, sinon 8.8.8.8:443 et 9.9.9.9:443 ; de temps en temps une requête HTTP vers http://connectivitycheck.gstatic.com/generate_204. Quand la connexion devient instable, un diagnostic envoie un ping à votre routeur et une requête DNS (pour google.com) à votre serveur DNS. Sur un réseau sans IPv4, les adresses IPv6 des mêmes fournisseurs sont utilisées.</translation>
    </message>
    <message>
        <source>Passive mode (background checks off) sends nothing and only reads the system&apos;s traffic counters.</source>
        <translation>Le mode passif (vérifications en arrière-plan désactivées) n&apos;envoie rien et lit seulement les compteurs de trafic du système.</translation>
    </message>
    <message>
        <source>Only when you ask: the DNS test queries Cloudflare, Google, Quad9, OpenDNS and your current DNS server for five well-known names; the speed test downloads from and uploads to %1 within the data budget set in Settings.</source>
        <translation>Seulement à votre demande : le test DNS interroge Cloudflare, Google, Quad9, OpenDNS et votre serveur DNS actuel sur cinq noms connus ; le test de vitesse télécharge depuis %1 et y envoie des données, dans la limite fixée dans les Réglages.</translation>
    </message>
    <message>
        <source>Where its files are</source>
        <translation>Où sont ses fichiers</translation>
    </message>
    <message>
        <source>%1: settings.json (the settings), options.json (history and notification options) and history.db (the connection history, kept on this computer only).</source>
        <translation>%1 : settings.json (les réglages), options.json (options d&apos;historique et de notifications) et history.db (l&apos;historique de connexion, conservé uniquement sur cet ordinateur).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>About Pelinor</source>
        <translation>À propos de Pelinor</translation>
    </message>
    <message>
        <source>Run checkup</source>
        <translation>Lancer le bilan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Examine the whole connection (Ctrl+K)</source>
        <translation>Examiner toute la connexion (Ctrl+K)</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Vérification...</translation>
    </message>
    <message>
        <source>Run checkup?</source>
        <translation>Lancer le bilan ?</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Non lancé</translation>
    </message>
    <message>
        <source>No reply (router may block ping)</source>
        <translation>Pas de réponse (le routeur bloque peut-être le ping)</translation>
    </message>
    <message>
        <source>%1 ms avg, %2% loss</source>
        <translation>%1 ms en moyenne, %2% de perte</translation>
    </message>
    <message>
        <source>OK (HTTP 204)</source>
        <translation>OK (HTTP 204)</translation>
    </message>
    <message>
        <source>Intercepted: captive portal / sign-in page</source>
        <translation>Interceptée : portail captif / page de connexion</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Hop</source>
        <translation>Saut</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Qui</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Perte</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Médiane</translation>
    </message>
    <message>
        <source>Windows needs location permission to show Wi-Fi details</source>
        <translation>Windows a besoin de l&apos;autorisation de localisation pour afficher les détails du Wi-Fi</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automatique (DHCP)</translation>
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
        <source>Flush DNS cache</source>
        <translation>Vider le cache DNS</translation>
    </message>
    <message>
        <source>Restore previous DNS</source>
        <translation>Rétablir l&apos;ancien DNS</translation>
    </message>
    <message>
        <source>Path to the internet</source>
        <translation>Chemin vers Internet</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Test...</translation>
    </message>
    <message>
        <source>Test router &amp;&amp; HTTP</source>
        <translation>Tester routeur &amp;&amp; HTTP</translation>
    </message>
    <message>
        <source>Cancel trace</source>
        <translation>Annuler le traçage</translation>
    </message>
    <message>
        <source>Trace path</source>
        <translation>Tracer le chemin</translation>
    </message>
    <message>
        <source>Tracing...</source>
        <translation>Traçage...</translation>
    </message>
    <message>
        <source>DNS cache flushed.</source>
        <translation>Cache DNS vidé.</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 en échec</translation>
    </message>
    <message>
        <source>Recommendation: keep your current DNS. No server was meaningfully faster.</source>
        <translation>Conseil : gardez votre DNS actuel. Aucun serveur n&apos;était nettement plus rapide.</translation>
    </message>
    <message>
        <source>Recommendation: %1 (%2 ms) is meaningfully faster than your current DNS.</source>
        <translation>Conseil : %1 (%2 ms) est nettement plus rapide que votre DNS actuel.</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>Utiliser %1</translation>
    </message>
    <message>
        <source>Set DNS to %1 and %2</source>
        <translation>Régler le DNS sur %1 et %2</translation>
    </message>
    <message>
        <source>active adapter</source>
        <translation>carte active</translation>
    </message>
    <message>
        <source>manual: %1</source>
        <translation>manuel : %1</translation>
    </message>
    <message>
        <source>automatic / DHCP</source>
        <translation>automatique / DHCP</translation>
    </message>
    <message>
        <source>Change DNS to %1?</source>
        <translation>Passer le DNS à %1 ?</translation>
    </message>
    <message>
        <source>Change DNS</source>
        <translation>Changer le DNS</translation>
    </message>
    <message>
        <source>The test recommends keeping your current DNS: no server was meaningfully faster.

</source>
        <translation>Le test conseille de garder votre DNS actuel : aucun serveur n&apos;était nettement plus rapide.

</translation>
    </message>
    <message>
        <source>This sets DNS on &quot;%1&quot; to %2 and %3.</source>
        <translation>Le DNS de « %1 » sera réglé sur %2 et %3.</translation>
    </message>
    <message>
        <source> Your current settings (%1) are saved so you can restore them at any time.</source>
        <translation> Vos réglages actuels (%1) sont sauvegardés pour que vous puissiez les rétablir à tout moment.</translation>
    </message>
    <message>
        <source>manual DNS %1</source>
        <translation>DNS manuel %1</translation>
    </message>
    <message>
        <source>automatic DNS (DHCP)</source>
        <translation>DNS automatique (DHCP)</translation>
    </message>
    <message>
        <source>Restore previous DNS?</source>
        <translation>Rétablir l&apos;ancien DNS ?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Restore %1. </source>
        <translation>Rétablir %1. </translation>
    </message>
    <message>
        <source>Median of 5 real lookups per server, sent directly (OS cache bypassed). DNS speed affects how fast connections start, not download speed.</source>
        <translation>Médiane de 5 vraies requêtes par serveur, envoyées directement (sans le cache du système). La vitesse du DNS joue sur le démarrage des connexions, pas sur la vitesse de téléchargement.</translation>
    </message>
    <message>
        <source>DNS performance</source>
        <translation>Performances DNS</translation>
    </message>
    <message>
        <source>%1 DNS</source>
        <translation>DNS %1</translation>
    </message>
    <message>
        <source>DNS change failed: </source>
        <translation>Le changement de DNS a échoué : </translation>
    </message>
    <message>
        <source>DNS results</source>
        <translation>Résultats DNS</translation>
    </message>
    <message>
        <source>DNS restore failed: </source>
        <translation>Le rétablissement du DNS a échoué : </translation>
    </message>
    <message>
        <source>DNS test: </source>
        <translation>Test DNS : </translation>
    </message>
    <message>
        <source>Active network adapter not found.</source>
        <translation>Carte réseau active introuvable.</translation>
    </message>
    <message>
        <source>You are on a metered connection. The speed test downloads and uploads up to %1 MB of test data from %2 (limit adjustable in Settings).</source>
        <translation>Vous êtes sur une connexion limitée. Le test de vitesse télécharge et envoie jusqu&apos;à %1 MB de données de test depuis %2 (limite réglable dans les Réglages).</translation>
    </message>
    <message>
        <source>Use metered connection?</source>
        <translation>Utiliser la connexion limitée ?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Speed test issue: </source>
        <translation>Problème du test de vitesse : </translation>
    </message>
    <message>
        <source>Use mobile data?</source>
        <translation>Utiliser les données mobiles ?</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Link rate</source>
        <translation>Débit du lien</translation>
    </message>
    <message>
        <source>Metered</source>
        <translation>Limité</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>IP locale</translation>
    </message>
    <message>
        <source>Gateway (router)</source>
        <translation>Passerelle (routeur)</translation>
    </message>
    <message>
        <source>DNS servers</source>
        <translation>Serveurs DNS</translation>
    </message>
    <message>
        <source>DNS mode</source>
        <translation>Mode DNS</translation>
    </message>
    <message>
        <source>OS says internet</source>
        <translation>Internet (système)</translation>
    </message>
    <message>
        <source>Router ping</source>
        <translation>Ping du routeur</translation>
    </message>
    <message>
        <source>HTTP check</source>
        <translation>Vérification HTTP</translation>
    </message>
</context>
<context>
    <name>DnsDialog</name>
    <message>
        <source>%1 ms uncached</source>
        <translation>%1 ms sans cache</translation>
    </message>
    <message>
        <source>A fresh name this server had not looked up before, so it had to ask the internet: how long a first visit to a new site waits.</source>
        <translation>Un nom nouveau que ce serveur n&apos;avait encore jamais cherché, il a donc dû interroger Internet : le temps d&apos;attente d&apos;une première visite sur un nouveau site.</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>Current (system)</source>
        <translation>Actuel (système)</translation>
    </message>
    <message>
        <source>Smart Adaptive</source>
        <translation>Adaptatif</translation>
    </message>
    <message>
        <source>Manual %1s</source>
        <translation>Manuel %1s</translation>
    </message>
    <message>
        <source>, passive: no outbound checks</source>
        <translation>, passif : aucune vérification sortante</translation>
    </message>
    <message>
        <source>Monitoring started (%1%2).</source>
        <translation>Surveillance lancée (%1%2).</translation>
    </message>
    <message>
        <source>Could not start background notification: %1</source>
        <translation>La notification en arrière-plan n&apos;a pas pu démarrer : %1</translation>
    </message>
    <message>
        <source>Monitoring stopped. No further requests will be sent.</source>
        <translation>Surveillance arrêtée. Plus aucune requête ne sera envoyée.</translation>
    </message>
    <message>
        <source>Captive portal detected: sign in to this network.</source>
        <translation>Portail captif détecté : connectez-vous à ce réseau.</translation>
    </message>
    <message>
        <source>Connection lost. Pausing checks to every %1s.</source>
        <translation>Connexion perdue. Vérification seulement toutes les %1s.</translation>
    </message>
    <message>
        <source>Connection restored after %1s.</source>
        <translation>Connexion rétablie après %1s.</translation>
    </message>
    <message>
        <source> (traffic %1 kbps)</source>
        <translation> (trafic %1 kbps)</translation>
    </message>
    <message>
        <source> (loss %1, jitter %2)</source>
        <translation> (perte %1, jitter %2)</translation>
    </message>
    <message>
        <source>Running diagnostics: router ping + DNS response time.</source>
        <translation>Diagnostic en cours : ping du routeur + temps de réponse DNS.</translation>
    </message>
    <message>
        <source>Router ping unavailable on this device.</source>
        <translation>Ping du routeur indisponible sur cet appareil.</translation>
    </message>
    <message>
        <source>Router %1 did not answer ping (many routers block it; not proof of a fault).</source>
        <translation>Le routeur %1 n&apos;a pas répondu au ping (beaucoup de routeurs le bloquent ; ce n&apos;est pas la preuve d&apos;une panne).</translation>
    </message>
    <message>
        <source>Router %1: %2 ms avg, %3% loss.</source>
        <translation>Routeur %1 : %2 ms en moyenne, %3% de perte.</translation>
    </message>
    <message>
        <source>DNS %1 did not answer within 2 s.</source>
        <translation>Le DNS %1 n&apos;a pas répondu en 2 s.</translation>
    </message>
    <message>
        <source>DNS %1 answered in %2 ms.</source>
        <translation>Le DNS %1 a répondu en %2 ms.</translation>
    </message>
    <message>
        <source>System traffic counters unavailable: busy/idle detection disabled.</source>
        <translation>Compteurs de trafic du système indisponibles : détection chargé/au repos désactivée.</translation>
    </message>
    <message>
        <source>Speed test started (budget %1 MB max).</source>
        <translation>Test de vitesse lancé (%1 MB au maximum).</translation>
    </message>
    <message>
        <source>Speed test cancelled (used %1 MB). No result kept.</source>
        <translation>Test de vitesse annulé (%1 MB utilisés). Aucun résultat conservé.</translation>
    </message>
    <message>
        <source>upload counted as sent</source>
        <translation>envoi compté comme transmis</translation>
    </message>
    <message>
        <source>Speed: down %1, up %2, used %3 MB%4.</source>
        <translation>Vitesse : réception %1, envoi %2, %3 MB utilisés%4.</translation>
    </message>
    <message>
        <source>DNS test cancelled. No result kept.</source>
        <translation>Test DNS annulé. Aucun résultat conservé.</translation>
    </message>
    <message>
        <source> Faster option: %1.</source>
        <translation> Option plus rapide : %1.</translation>
    </message>
    <message>
        <source> Current DNS is fine.</source>
        <translation> Le DNS actuel convient.</translation>
    </message>
    <message>
        <source>DNS test: %1.%2</source>
        <translation>Test DNS : %1.%2</translation>
    </message>
    <message>
        <source>Sign-in page gone: the network answers the check normally again.</source>
        <translation>Page de connexion disparue : le réseau répond de nouveau normalement.</translation>
    </message>
    <message>
        <source>Engine error (recovered): %1</source>
        <translation>Erreur du moteur (rétablie) : %1</translation>
    </message>
    <message>
        <source>Engine error (recovered): </source>
        <translation>Erreur du moteur (rétablie) : </translation>
    </message>
    <message>
        <source>This network wants you to sign in (a captive portal) before it lets traffic through. Open the sign-in page and sign in; checks notice when it is done.</source>
        <translation>Ce réseau demande de vous connecter (portail captif) avant de laisser passer le trafic. Ouvrez la page de connexion et connectez-vous ; les vérifications le remarquent une fois fait.</translation>
    </message>
    <message>
        <source>No connection. Check that %1 is on, then try reconnecting or restarting your router.</source>
        <translation>Pas de connexion. Vérifiez que %1 est activé, puis reconnectez-vous ou redémarrez votre routeur.</translation>
    </message>
    <message>
        <source>The OS reports no internet on this network. You may need to sign in (captive portal).</source>
        <translation>Le système signale l&apos;absence d&apos;Internet sur ce réseau. Il faut peut-être vous connecter (portail captif).</translation>
    </message>
    <message>
        <source>Packet loss is %1% over the last %2 probes. Try reconnecting to the network.</source>
        <translation>La perte de paquets est de %1% sur les %2 dernières mesures. Essayez de vous reconnecter au réseau.</translation>
    </message>
    <message>
        <source>Wi-Fi signal is weak (%1%). Move closer to the router or use the 5 GHz band.</source>
        <translation>Le signal Wi-Fi est faible (%1%). Rapprochez-vous du routeur ou utilisez la bande 5 GHz.</translation>
    </message>
    <message>
        <source>A wired connection or a less crowded Wi-Fi channel usually helps.</source>
        <translation>Un câble ou un canal Wi-Fi moins encombré aide généralement.</translation>
    </message>
    <message>
        <source>Jitter is %1 ms. Calls and games may stutter. %2</source>
        <translation>Le jitter est de %1 ms. Les appels et les jeux peuvent saccader. %2</translation>
    </message>
    <message>
        <source>Your router itself answers slowly (%1 ms, %2% loss): the problem is on your local network, not the ISP.</source>
        <translation>Votre routeur lui-même répond lentement (%1 ms, %2% de perte) : le problème est sur votre réseau local, pas chez le fournisseur.</translation>
    </message>
    <message>
        <source>Local network is fine (router %1 ms) but internet latency is %2 ms: the delay is beyond your router (ISP or route).</source>
        <translation>Le réseau local va bien (routeur %1 ms) mais la latence Internet est de %2 ms : le retard vient d&apos;au-delà de votre routeur (fournisseur ou trajet).</translation>
    </message>
    <message>
        <source>Other apps are using a lot of bandwidth. Latency rises under load; pause large downloads if a call or game feels laggy.</source>
        <translation>D&apos;autres applis utilisent beaucoup de bande passante. La latence monte en charge ; mettez en pause les gros téléchargements si un appel ou un jeu rame.</translation>
    </message>
    <message>
        <source>%1 DNS answered in %2 ms, faster than your current DNS. Consider switching (DNS only affects lookup time, not download speed).</source>
        <translation>Le DNS %1 a répondu en %2 ms, plus vite que votre DNS actuel. Vous pouvez envisager de changer (le DNS ne joue que sur la résolution des noms, pas sur la vitesse de téléchargement).</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>Transfer cancelled</source>
        <translation>Transfert annulé</translation>
    </message>
    <message>
        <source>Unsupported URL scheme &quot;%1&quot;</source>
        <translation>Schéma d&apos;URL non pris en charge « %1 »</translation>
    </message>
    <message>
        <source>URL without a host</source>
        <translation>URL sans hôte</translation>
    </message>
    <message>
        <source>No connection within %1 s</source>
        <translation>Pas de connexion en %1 s</translation>
    </message>
    <message>
        <source>Connection closed during set-up</source>
        <translation>Connexion fermée pendant l&apos;établissement</translation>
    </message>
    <message>
        <source>Connection closed during the upload</source>
        <translation>Connexion fermée pendant l&apos;envoi</translation>
    </message>
    <message>
        <source>Connection closed before a reply</source>
        <translation>Connexion fermée avant une réponse</translation>
    </message>
    <message>
        <source>Connection closed inside the reply head</source>
        <translation>Connexion fermée dans l&apos;en-tête de la réponse</translation>
    </message>
    <message>
        <source>Connection closed before the body was complete</source>
        <translation>Connexion fermée avant la fin des données</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>download: </source>
        <translation>réception : </translation>
    </message>
    <message>
        <source>download: unknown failure</source>
        <translation>réception : erreur inconnue</translation>
    </message>
    <message>
        <source>upload: </source>
        <translation>envoi : </translation>
    </message>
    <message>
        <source>upload: unknown failure</source>
        <translation>envoi : erreur inconnue</translation>
    </message>
    <message>
        <source>Network changed: %1 -&gt; %2.</source>
        <translation>Réseau changé : %1 -&gt; %2.</translation>
    </message>
    <message>
        <source>mobile data</source>
        <translation>les données mobiles</translation>
    </message>
    <message>
        <source>Wi-Fi / cable</source>
        <translation>le Wi-Fi / le câble</translation>
    </message>
    <message>
        <source>State %1 -&gt; %2%3.</source>
        <translation>État %1 -&gt; %2%3.</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>History is not kept: %1</source>
        <translation>L&apos;historique n&apos;est pas conservé : %1</translation>
    </message>
    <message>
        <source>History is not kept: %1 could not be set aside (%2).</source>
        <translation>L&apos;historique n&apos;est pas conservé : %1 n&apos;a pas pu être mis de côté (%2).</translation>
    </message>
    <message>
        <source>History file kept aside as %1 (%2); a new history was started.</source>
        <translation>Fichier d&apos;historique mis de côté sous %1 (%2) ; un nouvel historique a commencé.</translation>
    </message>
    <message>
        <source>History is written again.</source>
        <translation>L&apos;historique est de nouveau écrit.</translation>
    </message>
    <message>
        <source>History could not be written: %1</source>
        <translation>L&apos;historique n&apos;a pas pu être écrit : %1</translation>
    </message>
    <message>
        <source>it crashed</source>
        <translation>il a planté</translation>
    </message>
    <message>
        <source>it ended with code %1</source>
        <translation>il s&apos;est terminé avec le code %1</translation>
    </message>
    <message>
        <source>History writer is behind: the oldest unwritten checks were dropped to keep memory in bounds.</source>
        <translation>L&apos;écriture de l&apos;historique a du retard : les plus anciennes vérifications non écrites ont été abandonnées pour limiter la mémoire.</translation>
    </message>
    <message>
        <source>History writer answered with %1; it is started again.</source>
        <translation>L&apos;écriture de l&apos;historique a répondu %1 ; elle est relancée.</translation>
    </message>
    <message>
        <source>History could not be cleared: %1</source>
        <translation>L&apos;historique n&apos;a pas pu être effacé : %1</translation>
    </message>
    <message>
        <source>History writer stopped (%1); it is started again in %2 s.</source>
        <translation>L&apos;écriture de l&apos;historique s&apos;est arrêtée (%1) ; elle redémarre dans %2 s.</translation>
    </message>
    <message>
        <source>History writer could not be started (%1); the program writes the history itself.</source>
        <translation>L&apos;écriture de l&apos;historique n&apos;a pas pu démarrer (%1) ; le programme écrit l&apos;historique lui-même.</translation>
    </message>
    <message>
        <source>History writer did not finish in time; it was stopped.</source>
        <translation>L&apos;écriture de l&apos;historique n&apos;a pas fini à temps ; elle a été arrêtée.</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 jours</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 jours</translation>
    </message>
    <message>
        <source>%1 to %2 %3</source>
        <translation>%1 à %2 %3</translation>
    </message>
    <message>
        <source>%1 %2 to %3 %4</source>
        <translation>%1 %2 à %3 %4</translation>
    </message>
    <message>
        <source>Your router answered quickly: the trouble was beyond it, with the provider or the route.</source>
        <translation>Votre routeur a répondu vite : le problème était au-delà, chez le fournisseur ou sur le trajet.</translation>
    </message>
    <message>
        <source>Your router did not answer pings (many block them), so the cause is not known.</source>
        <translation>Votre routeur n&apos;a pas répondu aux pings (beaucoup les bloquent) : la cause reste inconnue.</translation>
    </message>
    <message>
        <source>Your router could not be checked.</source>
        <translation>Votre routeur n&apos;a pas pu être vérifié.</translation>
    </message>
    <message>
        <source>Your router answered slowly or lost pings: the trouble was in your home network.</source>
        <translation>Votre routeur a répondu lentement ou perdu des pings : le problème était dans votre réseau domestique.</translation>
    </message>
    <message>
        <source>No diagnosis ran: there was no connection to test.</source>
        <translation>Aucun diagnostic : il n&apos;y avait pas de connexion à tester.</translation>
    </message>
    <message>
        <source>No diagnosis ran.</source>
        <translation>Aucun diagnostic.</translation>
    </message>
    <message>
        <source> Path trace: </source>
        <translation> Traçage du chemin : </translation>
    </message>
    <message>
        <source>Colours: normal green, idle blue, busy amber, unstable orange, offline red; empty: not monitored</source>
        <translation>Couleurs : normal vert, au repos bleu, chargé ambre, instable orange, hors ligne rouge ; vide : non surveillé</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show the last %1</source>
        <translation>Afficher les %1 derniers</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Open the saved report</source>
        <translation>Ouvrir le rapport enregistré</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>State timeline</source>
        <translation>Chronologie des états</translation>
    </message>
    <message>
        <source>Connection states</source>
        <translation>États de la connexion</translation>
    </message>
    <message>
        <source>Latency chart</source>
        <translation>Graphique de latence</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latence</translation>
    </message>
    <message>
        <source>Outages and unstable periods</source>
        <translation>Coupures et périodes instables</translation>
    </message>
    <message>
        <source>Speed tests chart</source>
        <translation>Graphique des tests de vitesse</translation>
    </message>
    <message>
        <source>Speed tests</source>
        <translation>Tests de vitesse</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>Tests DNS</translation>
    </message>
    <message>
        <source>Could not open %1. Open it from your file manager.</source>
        <translation>Impossible d&apos;ouvrir %1. Ouvrez-le depuis votre gestionnaire de fichiers.</translation>
    </message>
    <message>
        <source>History could not be shown: </source>
        <translation>L&apos;historique n&apos;a pas pu être affiché : </translation>
    </message>
    <message>
        <source>Reading the last %1…</source>
        <translation>Lecture des %1 derniers…</translation>
    </message>
    <message>
        <source>Nothing was recorded in the last %1. While monitoring runs, every check is kept here, and this summary fills in after the first one.</source>
        <translation>Rien n&apos;a été enregistré ces %1 derniers. Pendant la surveillance, chaque vérification est gardée ici, et ce résumé se remplit après la première.</translation>
    </message>
    <message>
        <source>The states of the connection appear here as coloured bands once monitoring has run (press START BOOST on the dashboard).</source>
        <translation>Les états de la connexion apparaissent ici en bandes de couleur une fois la surveillance lancée (appuyez sur LANCER BOOST dans le tableau de bord).</translation>
    </message>
    <message>
        <source>Latency per half hour (per 3 or 12 hours in the longer ranges) appears here after the first checks.</source>
        <translation>La latence par demi-heure (par 3 ou 12 heures sur les périodes plus longues) apparaît ici après les premières vérifications.</translation>
    </message>
    <message>
        <source>Outages and unstable periods are listed here, with what the diagnosis found, as they happen.</source>
        <translation>Les coupures et périodes instables sont listées ici, avec ce que le diagnostic a trouvé, dès qu&apos;elles arrivent.</translation>
    </message>
    <message>
        <source>No outages or unstable periods in the last %1.</source>
        <translation>Aucune coupure ni période instable ces %1 derniers.</translation>
    </message>
    <message>
        <source>No speed tests in the last %1. Run one from the dashboard and its result appears here against your best.</source>
        <translation>Aucun test de vitesse ces %1 derniers. Lancez-en un depuis le tableau de bord et son résultat s&apos;affiche ici face à votre meilleur.</translation>
    </message>
    <message>
        <source>No DNS tests in the last %1. Run one from the dashboard and each resolver&apos;s answer time appears here.</source>
        <translation>Aucun test DNS ces %1 derniers. Lancez-en un depuis le tableau de bord et le temps de réponse de chaque serveur s&apos;affiche ici.</translation>
    </message>
    <message>
        <source>Save history report</source>
        <translation>Enregistrer le rapport d&apos;historique</translation>
    </message>
    <message>
        <source>History report could not be saved: </source>
        <translation>Le rapport d&apos;historique n&apos;a pas pu être enregistré : </translation>
    </message>
    <message>
        <source>Report saved: %1</source>
        <translation>Rapport enregistré : %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>Saving report…</source>
        <translation>Export en cours…</translation>
    </message>
    <message>
        <source>A report is already being saved. Wait until it is done.</source>
        <translation>Un rapport est déjà en cours d&apos;enregistrement. Attendez qu&apos;il soit terminé.</translation>
    </message>
    <message>
        <source>History report saved: %1.</source>
        <translation>Rapport d&apos;historique enregistré : %1.</translation>
    </message>
    <message>
        <source>Report saved: %1 and its CSV.</source>
        <translation>Rapport enregistré : %1 et son CSV.</translation>
    </message>
    <message>
        <source>Report saved: %1.</source>
        <translation>Rapport enregistré : %1.</translation>
    </message>
    <message>
        <source>None in this range.</source>
        <translation>Aucun sur cette période.</translation>
    </message>
    <message>
        <source>Pelinor connection history</source>
        <translation>Historique de connexion Pelinor</translation>
    </message>
    <message>
        <source>The last %1: %2 to %3 (local time)</source>
        <translation>Les %1 derniers : %2 à %3 (heure locale)</translation>
    </message>
    <message>
        <source>Nothing was recorded in this range.</source>
        <translation>Rien n&apos;a été enregistré sur cette période.</translation>
    </message>
    <message>
        <source>Green normal, blue idle, amber busy, orange unstable, red offline; dark grey: not monitored.</source>
        <translation>Vert normal, bleu au repos, ambre chargé, orange instable, rouge hors ligne ; gris foncé : non surveillé.</translation>
    </message>
    <message>
        <source>Began</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Quoi</translation>
    </message>
    <message>
        <source>Lasted</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>What the diagnosis found</source>
        <translation>Résultat du diagnostic</translation>
    </message>
    <message>
        <source>Outage</source>
        <translation>Coupure</translation>
    </message>
    <message>
        <source>Unstable</source>
        <translation>Instable</translation>
    </message>
    <message>
        <source> (still going)</source>
        <translation> (en cours)</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Quand</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Réception</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>Against the best download</source>
        <translation>Par rapport à la meilleure réception</translation>
    </message>
    <message>
        <source>Latency under load</source>
        <translation>Latence en charge</translation>
    </message>
    <message>
        <source>Path traces</source>
        <translation>Traçages du chemin</translation>
    </message>
    <message>
        <source>%1, to %2 port %3%4</source>
        <translation>%1, vers %2 port %3%4</translation>
    </message>
    <message>
        <source> (the target did not answer)</source>
        <translation> (la cible n&apos;a pas répondu)</translation>
    </message>
    <message>
        <source>Hop</source>
        <translation>Saut</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Belongs to</source>
        <translation>Appartient à</translation>
    </message>
    <message>
        <source>Probes lost</source>
        <translation>Mesures perdues</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Médiane</translation>
    </message>
    <message>
        <source>Slowest</source>
        <translation>La plus lente</translation>
    </message>
    <message>
        <source>The report could not be written: no room for a temporary file. Free some disk space and save again.</source>
        <translation>Le rapport n&apos;a pas pu être écrit : pas de place pour un fichier temporaire. Libérez de l&apos;espace disque et enregistrez de nouveau.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be started. Save it again.</source>
        <translation>Le rapport n&apos;a pas pu être écrit : le PDF n&apos;a pas pu être commencé. Enregistrez de nouveau.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be finished. Save it again.</source>
        <translation>Le rapport n&apos;a pas pu être écrit : le PDF n&apos;a pas pu être terminé. Enregistrez de nouveau.</translation>
    </message>
    <message>
        <source>The report could not be written: the PDF could not be read back. Save it again.</source>
        <translation>Le rapport n&apos;a pas pu être écrit : le PDF n&apos;a pas pu être relu. Enregistrez de nouveau.</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>pas de réponse</translation>
    </message>
    <message>
        <source>%1 of %2 (%3%)</source>
        <translation>%1 sur %2 (%3%)</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>Rapport PDF (*.pdf)</translation>
    </message>
    <message>
        <source>CSV data (*.csv)</source>
        <translation>Données CSV (*.csv)</translation>
    </message>
    <message>
        <source>PDF report and CSV data (*.pdf *.csv)</source>
        <translation>Rapport PDF et données CSV (*.pdf *.csv)</translation>
    </message>
    <message>
        <source>Could not save %1. Choose a folder you can write to and save again.</source>
        <translation>Impossible d&apos;enregistrer %1. Choisissez un dossier où vous pouvez écrire et enregistrez de nouveau.</translation>
    </message>
    <message>
        <source>still going </source>
        <translation>en cours </translation>
    </message>
    <message>
        <source>to %1 port %2: %3</source>
        <translation>vers %1 port %2 : %3</translation>
    </message>
    <message>
        <source>hop %1 %2 (%3): %4 lost, median %5, slowest %6</source>
        <translation>saut %1 %2 (%3) : %4 perdus, médiane %5, la plus lente %6</translation>
    </message>
    <message>
        <source>down %1, up %2%3%4</source>
        <translation>réception %1, envoi %2%3%4</translation>
    </message>
    <message>
        <source>; under load </source>
        <translation>; en charge </translation>
    </message>
    <message>
        <source>%1 %2; %3 failed</source>
        <translation>%1 %2 ; %3 en échec</translation>
    </message>
    <message>
        <source>The report was not saved: the History page was closed while it was being written.</source>
        <translation>Le rapport n&apos;a pas été enregistré : la page Historique a été fermée pendant son écriture.</translation>
    </message>
    <message>
        <source> Mbps</source>
        <translation> Mbps</translation>
    </message>
    <message>
        <source>Network: %1.</source>
        <translation>Réseau : %1.</translation>
    </message>
    <message>
        <source>Networks: %1.</source>
        <translation>Réseaux : %1.</translation>
    </message>
    <message>
        <source>Monitored: %1 of the last %2; connected %3% of it.</source>
        <translation>Surveillé : %1 sur les %2 derniers ; connecté %3% de ce temps.</translation>
    </message>
    <message>
        <source>Outages: none.</source>
        <translation>Coupures : aucune.</translation>
    </message>
    <message>
        <source>Outages: %1, %2 in total.</source>
        <translation>Coupures : %1, %2 au total.</translation>
    </message>
    <message>
        <source>Worst hour: %1, %2% of checks lost.</source>
        <translation>Pire heure : %1, %2% des vérifications perdues.</translation>
    </message>
    <message>
        <source>Worst hour: no check was lost.</source>
        <translation>Pire heure : aucune vérification perdue.</translation>
    </message>
    <message>
        <source>Latency: median %1 ms; %2% of checks lost.</source>
        <translation>Latence : médiane %1 ms ; %2% des vérifications perdues.</translation>
    </message>
    <message>
        <source>Speed tests: none in this range.</source>
        <translation>Tests de vitesse : aucun sur cette période.</translation>
    </message>
    <message>
        <source>Speed tests: %1; latest down %2 (best %3), up %4 (best %5).</source>
        <translation>Tests de vitesse : %1 ; dernier en réception %2 (meilleur %3), en envoi %4 (meilleur %5).</translation>
    </message>
    <message>
        <source>%1 %2 ms</source>
        <translation>%1 %2 ms</translation>
    </message>
    <message>
        <source>%1 did not answer</source>
        <translation>%1 n&apos;a pas répondu</translation>
    </message>
    <message>
        <source> (%1 failed)</source>
        <translation> (%1 en échec)</translation>
    </message>
    <message>
        <source>%1  Under load %2.</source>
        <translation>%1  En charge %2.</translation>
    </message>
    <message>
        <source>NOT MONITORED</source>
        <translation>NON SURVEILLÉ</translation>
    </message>
    <message>
        <source>best</source>
        <translation>record</translation>
    </message>
    <message>
        <source>median</source>
        <translation>médiane</translation>
    </message>
    <message>
        <source>95th percentile</source>
        <translation>95e centile</translation>
    </message>
    <message>
        <source>lost checks</source>
        <translation>vérifications perdues</translation>
    </message>
</context>
<context>
    <name>HistoryCsv</name>
    <message>
        <source>%1 checks, %2 of %3 probes lost, fastest %4, slowest %5</source>
        <translation>%1 vérifications, %2 mesures perdues sur %3, la plus rapide %4, la plus lente %5</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Checkups</source>
        <translation>Bilans</translation>
    </message>
    <message>
        <source>Outages and unstable periods</source>
        <translation>Coupures et périodes instables</translation>
    </message>
    <message>
        <source>Latency during speed tests</source>
        <translation>Latence pendant les tests de vitesse</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>Tests DNS</translation>
    </message>
</context>
<context>
    <name>HistoryReport</name>
    <message>
        <source>Checkups</source>
        <translation>Bilans</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Constat</translation>
    </message>
    <message>
        <source>Advice</source>
        <translation>Conseil</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Old checks could not be rolled up: %1</source>
        <translation>Les anciennes vérifications n&apos;ont pas pu être regroupées : %1</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>étapes</translation>
    </message>
    <message>
        <source>state changes</source>
        <translation>changements d&apos;état</translation>
    </message>
    <message>
        <source>diagnoses</source>
        <translation>diagnostics</translation>
    </message>
    <message>
        <source>speed tests</source>
        <translation>tests de vitesse</translation>
    </message>
    <message>
        <source>DNS tests</source>
        <translation>Tests DNS</translation>
    </message>
    <message>
        <source>outages</source>
        <translation>coupures</translation>
    </message>
    <message>
        <source>traces</source>
        <translation>traçages</translation>
    </message>
    <message>
        <source>networks</source>
        <translation>réseaux</translation>
    </message>
    <message>
        <source>checkups</source>
        <translation>bilans</translation>
    </message>
    <message>
        <source>the writer stopped on it</source>
        <translation>l&apos;écriture s&apos;y est arrêtée</translation>
    </message>
    <message>
        <source>History left out a batch of %1 bytes (%2) that could not be written: %3. What came after it was kept.</source>
        <translation>L&apos;historique a laissé de côté un lot de %1 octets (%2) qui n&apos;a pas pu être écrit : %3. Ce qui a suivi a été conservé.</translation>
    </message>
    <message>
        <source>no rows</source>
        <translation>aucune ligne</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>History writer could not roll up old checks: %1</source>
        <translation>L&apos;écriture de l&apos;historique n&apos;a pas pu regrouper les anciennes vérifications : %1</translation>
    </message>
</context>
<context>
    <name>NetState</name>
    <message>
        <source>STOPPED</source>
        <translation>ARRÊTÉ</translation>
    </message>
    <message>
        <source>IDLE</source>
        <translation>AU REPOS</translation>
    </message>
    <message>
        <source>NORMAL</source>
        <translation>NORMAL</translation>
    </message>
    <message>
        <source>BUSY</source>
        <translation>CHARGÉ</translation>
    </message>
    <message>
        <source>UNSTABLE</source>
        <translation>INSTABLE</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>HORS LIGNE</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Sign-in needed</source>
        <translation>Connexion requise</translation>
    </message>
    <message>
        <source>This network wants you to sign in before it lets traffic through. Open the sign-in page from the Pelinor window.</source>
        <translation>Ce réseau demande de vous connecter avant de laisser passer le trafic. Ouvrez la page de connexion depuis la fenêtre de Pelinor.</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Connexion perdue</translation>
    </message>
    <message>
        <source>No answer from the internet since %1.</source>
        <translation>Aucune réponse d&apos;Internet depuis %1.</translation>
    </message>
    <message>
        <source>Connection restored</source>
        <translation>Connexion rétablie</translation>
    </message>
    <message>
        <source>The connection was down for %1.</source>
        <translation>La connexion a été coupée pendant %1.</translation>
    </message>
    <message>
        <source>Connection unstable</source>
        <translation>Connexion instable</translation>
    </message>
    <message>
        <source>Your home network is fine (%1) but the internet is not: the trouble lies with your provider or the route.</source>
        <translation>Votre réseau domestique va bien (%1) mais pas Internet : le problème vient de votre fournisseur ou du trajet.</translation>
    </message>
</context>
<context>
    <name>Path</name>
    <message>
        <source>at your router</source>
        <translation>à votre routeur</translation>
    </message>
    <message>
        <source>on your Wi-Fi</source>
        <translation>sur votre Wi-Fi</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>dans %1</translation>
    </message>
    <message>
        <source>your router</source>
        <translation>votre routeur</translation>
    </message>
    <message>
        <source>your Wi-Fi</source>
        <translation>votre Wi-Fi</translation>
    </message>
    <message>
        <source>your provider&apos;s access network</source>
        <translation>le réseau d&apos;accès de votre fournisseur</translation>
    </message>
    <message>
        <source>your provider&apos;s network</source>
        <translation>le réseau de votre fournisseur</translation>
    </message>
    <message>
        <source>the internet beyond your provider</source>
        <translation>l&apos;Internet au-delà de votre fournisseur</translation>
    </message>
    <message>
        <source>%1, slow to answer pings (normal for many routers)</source>
        <translation>%1, lent à répondre aux pings (normal pour beaucoup de routeurs)</translation>
    </message>
    <message>
        <source>%1, does not answer pings (normal for many routers)</source>
        <translation>%1, ne répond pas aux pings (normal pour beaucoup de routeurs)</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>pas de réponse</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Nothing along the path to %1 answered the trace.</source>
        <translation>Rien sur le chemin vers %1 n&apos;a répondu au traçage.</translation>
    </message>
    <message>
        <source>Too few answers to say where the trouble starts (%1 of the %2 a hop needs).</source>
        <translation>Trop peu de réponses pour dire où le problème commence (%1 sur les %2 qu&apos;il faut par saut).</translation>
    </message>
    <message>
        <source>likely </source>
        <translation>probablement </translation>
    </message>
    <message>
        <source>Hop %1 is slow to answer pings (normal for many routers).</source>
        <translation>Le saut %1 est lent à répondre aux pings (normal pour beaucoup de routeurs).</translation>
    </message>
    <message>
        <source>Hops %1 are slow to answer pings (normal for many routers).</source>
        <translation>Les sauts %1 sont lents à répondre aux pings (normal pour beaucoup de routeurs).</translation>
    </message>
    <message>
        <source> The target did not answer; the path is seen up to hop %1.</source>
        <translation> La cible n&apos;a pas répondu ; le chemin est visible jusqu&apos;au saut %1.</translation>
    </message>
    <message>
        <source>No loss or delay that carries on along the path to %1 (%2 hops).</source>
        <translation>Aucune perte ni aucun retard qui se prolonge sur le chemin vers %1 (%2 sauts).</translation>
    </message>
    <message>
        <source> The losses the checks saw came and went while the path was traced.</source>
        <translation> Les pertes vues par les vérifications sont apparues et ont disparu pendant le traçage.</translation>
    </message>
    <message>
        <source>%1% lost at the end</source>
        <translation>%1% perdus à l&apos;arrivée</translation>
    </message>
    <message>
        <source>+%1 ms from there to the end</source>
        <translation>+%1 ms de là jusqu&apos;au bout</translation>
    </message>
    <message>
        <source>The losses %1start %2 (hop %3) and carry on to the end of the path (%4).</source>
        <translation>Les pertes commencent %1%2 (saut %3) et continuent jusqu&apos;au bout du chemin (%4).</translation>
    </message>
    <message>
        <source>The delay %1starts %2 (hop %3) and carries on to the end of the path (%4).</source>
        <translation>Le retard commence %1%2 (saut %3) et continue jusqu&apos;au bout du chemin (%4).</translation>
    </message>
    <message>
        <source> The problem is on your local network.</source>
        <translation> Le problème est sur votre réseau local.</translation>
    </message>
    <message>
        <source>the losses</source>
        <translation>les pertes</translation>
    </message>
    <message>
        <source>the delay</source>
        <translation>le retard</translation>
    </message>
    <message>
        <source>%1 start on your Wi-Fi (signal %2%). Move closer to the router, use the 5 GHz band or a cable.</source>
        <translation>%1 commencent sur votre Wi-Fi (signal %2%). Rapprochez-vous du routeur, utilisez la bande 5 GHz ou un câble.</translation>
    </message>
    <message>
        <source>The losses</source>
        <translation>Les pertes</translation>
    </message>
    <message>
        <source>The delays</source>
        <translation>Les retards</translation>
    </message>
    <message>
        <source>%1 start at your router (hop 1). Restart the router; if it keeps happening, connect by cable to see whether the router or the link to it is at fault.</source>
        <translation>%1 commencent à votre routeur (saut 1). Redémarrez le routeur ; si cela continue, branchez-vous par câble pour voir si c&apos;est le routeur ou la liaison vers lui qui est en cause.</translation>
    </message>
    <message>
        <source>Your router and Wi-Fi are fine; </source>
        <translation>Votre routeur et votre Wi-Fi vont bien ; </translation>
    </message>
    <message>
        <source>Your router is fine; </source>
        <translation>Votre routeur va bien ; </translation>
    </message>
    <message>
        <source>%1 start %2 (hop %3). Save a report for your provider from History.</source>
        <translation>%1 commencent %2 (saut %3). Enregistrez un rapport pour votre fournisseur depuis l&apos;Historique.</translation>
    </message>
    <message>
        <source>Your router and your provider&apos;s network look fine; %1 start beyond your provider (hop %2). There is little to change on your side; if it lasts, save a report from History.</source>
        <translation>Votre routeur et le réseau de votre fournisseur semblent bien ; %1 commencent au-delà de votre fournisseur (saut %2). Il y a peu à changer de votre côté ; si cela dure, enregistrez un rapport depuis l&apos;Historique.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>%1 could not be created</source>
        <translation>%1 n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>%1 is a link to nothing</source>
        <translation>%1 est un lien vers rien</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 can be written by other users</source>
        <translation>%1 peut être modifié par d&apos;autres utilisateurs</translation>
    </message>
    <message>
        <source>No valid DNS servers.</source>
        <translation>Aucun serveur DNS valide.</translation>
    </message>
    <message>
        <source>Administrator permission was declined.</source>
        <translation>L&apos;autorisation d&apos;administrateur a été refusée.</translation>
    </message>
    <message>
        <source>Command failed (exit %1).</source>
        <translation>La commande a échoué (code %1).</translation>
    </message>
    <message>
        <source>No network interface has index %1.</source>
        <translation>Aucune interface réseau n&apos;a l&apos;index %1.</translation>
    </message>
    <message>
        <source>Neither NetworkManager nor systemd-resolved runs here, so the DNS servers cannot be changed.</source>
        <translation>Ni NetworkManager ni systemd-resolved ne tournent ici : les serveurs DNS ne peuvent pas être changés.</translation>
    </message>
    <message>
        <source>%1 did not answer in time; the change may still take effect.</source>
        <translation>%1 n&apos;a pas répondu à temps ; le changement peut encore prendre effet.</translation>
    </message>
    <message>
        <source>%1 did not answer in time; nothing was changed.</source>
        <translation>%1 n&apos;a pas répondu à temps ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 refused the change (%2); nothing was changed.</source>
        <translation>%1 a refusé le changement (%2) ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>The connection on %1 is no longer active; nothing was changed.</source>
        <translation>La connexion sur %1 n&apos;est plus active ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>NetworkManager stored the new DNS servers but could not apply them (%1); they take effect when the network reconnects.</source>
        <translation>NetworkManager a enregistré les nouveaux serveurs DNS mais n&apos;a pas pu les appliquer (%1) ; ils prendront effet à la reconnexion du réseau.</translation>
    </message>
    <message>
        <source>systemd-resolved refused the change (%1).</source>
        <translation>systemd-resolved a refusé le changement (%1).</translation>
    </message>
    <message>
        <source>ipconfig /flushdns failed</source>
        <translation>ipconfig /flushdns a échoué</translation>
    </message>
    <message>
        <source>This change lasts until the network reconnects.</source>
        <translation>Ce changement dure jusqu&apos;à la reconnexion du réseau.</translation>
    </message>
    <message>
        <source>This system keeps no DNS cache to flush.</source>
        <translation>Ce système n&apos;a pas de cache DNS à vider.</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Background checks are off, so nothing is sent now. The checkup sends a few hundred small test packets (under 100 KB).</source>
        <translation>Les vérifications en arrière-plan sont désactivées, rien n&apos;est donc envoyé. Le bilan envoie quelques centaines de petits paquets de test (moins de 100 KB).</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>The program is closing.</source>
        <translation>Le programme se ferme.</translation>
    </message>
    <message>
        <source>%1 (%2), %3 ms</source>
        <translation>%1 (%2), %3 ms</translation>
    </message>
    <message>
        <source>The saved DNS settings are incomplete and cannot be restored.</source>
        <translation>Les réglages DNS sauvegardés sont incomplets et ne peuvent pas être rétablis.</translation>
    </message>
    <message>
        <source>The saved DNS settings belong to another network. Connect to it and restore again; nothing was changed.</source>
        <translation>Les réglages DNS sauvegardés appartiennent à un autre réseau. Connectez-vous-y et rétablissez de nouveau ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>The saved DNS settings belong to &quot;%1&quot;, which is not the active network. Connect to &quot;%1&quot; and restore again; nothing was changed.</source>
        <translation>Les réglages DNS sauvegardés appartiennent à « %1 », qui n&apos;est pas le réseau actif. Connectez-vous à « %1 » et rétablissez de nouveau ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>The network is no longer the active one; nothing was changed.</source>
        <translation>Ce réseau n&apos;est plus le réseau actif ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer the active network; nothing was changed.</source>
        <translation>« %1 » n&apos;est plus le réseau actif ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>another network</source>
        <translation>un autre réseau</translation>
    </message>
    <message>
        <source>DNS is still changed on %1. Connect to it and restore its previous DNS first; nothing was changed.</source>
        <translation>Le DNS est encore modifié sur %1. Connectez-vous-y et rétablissez d&apos;abord son ancien DNS ; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>DNS change failed: </source>
        <translation>Le changement de DNS a échoué : </translation>
    </message>
    <message>
        <source>DNS restore failed: </source>
        <translation>Le rétablissement du DNS a échoué : </translation>
    </message>
    <message>
        <source>The DNS backup could not be saved, so DNS was not changed: </source>
        <translation>La sauvegarde DNS n&apos;a pas pu être enregistrée, le DNS n&apos;a donc pas été changé : </translation>
    </message>
    <message>
        <source>Settings could not be saved: </source>
        <translation>Les réglages n&apos;ont pas pu être enregistrés : </translation>
    </message>
    <message>
        <source>DNS changed to %1.</source>
        <translation>DNS passé à %1.</translation>
    </message>
    <message>
        <source>DNS changed to %1. Run the DNS test again to compare.</source>
        <translation>DNS passé à %1. Relancez le test DNS pour comparer.</translation>
    </message>
    <message>
        <source>Previous DNS settings restored.</source>
        <translation>Anciens réglages DNS rétablis.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Adaptive intervals (seconds between checks)</source>
        <translation>Intervalles (secondes entre vérifications)</translation>
    </message>
    <message>
        <source>Detection thresholds</source>
        <translation>Seuils de détection</translation>
    </message>
    <message>
        <source>Speed test data limits (download; upload is half)</source>
        <translation>Limite du test de vitesse (envoi : la moitié)</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Au repos</translation>
    </message>
    <message>
        <source>Network quiet</source>
        <translation>Réseau calme</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Regular monitoring</source>
        <translation>Surveillance normale</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Chargé</translation>
    </message>
    <message>
        <source>Other apps using bandwidth</source>
        <translation>D&apos;autres applis utilisent la bande passante</translation>
    </message>
    <message>
        <source>Unstable</source>
        <translation>Instable</translation>
    </message>
    <message>
        <source>Diagnostic rate (first 20 probes)</source>
        <translation>Rythme de diagnostic (20 premières mesures)</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Waiting for reconnection</source>
        <translation>En attente de reconnexion</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Mode manuel</translation>
    </message>
    <message>
        <source>Fixed interval in Manual mode</source>
        <translation>Intervalle fixe en mode manuel</translation>
    </message>
    <message>
        <source>Busy above (kbps)</source>
        <translation>Chargé au-dessus de (kbps)</translation>
    </message>
    <message>
        <source>Other traffic that counts as busy</source>
        <translation>Autre trafic considéré comme chargé</translation>
    </message>
    <message>
        <source>Idle below (kbps)</source>
        <translation>Au repos en dessous de (kbps)</translation>
    </message>
    <message>
        <source>Traffic that counts as idle</source>
        <translation>Trafic considéré comme au repos</translation>
    </message>
    <message>
        <source>Jitter (ms)</source>
        <translation>Jitter (ms)</translation>
    </message>
    <message>
        <source>Unstable above this jitter</source>
        <translation>Instable au-dessus de ce jitter</translation>
    </message>
    <message>
        <source>Packet loss (%)</source>
        <translation>Perte de paquets (%)</translation>
    </message>
    <message>
        <source>Unstable at or above this loss</source>
        <translation>Instable à partir de cette perte</translation>
    </message>
    <message>
        <source>Wi-Fi / Ethernet (MB)</source>
        <translation>Wi-Fi / Ethernet (MB)</translation>
    </message>
    <message>
        <source>Max per test on unmetered links</source>
        <translation>Max. par test sans forfait limité</translation>
    </message>
    <message>
        <source>Mobile / metered (MB)</source>
        <translation>Mobile / limité (MB)</translation>
    </message>
    <message>
        <source>Max per test on metered links</source>
        <translation>Max. par test en forfait limité</translation>
    </message>
    <message>
        <source>Settings page: </source>
        <translation>Page des réglages : </translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>milliseconds</source>
        <translation>millisecondes</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>pour cent</translation>
    </message>
    <message>
        <source>megabytes</source>
        <translation>mégaoctets</translation>
    </message>
    <message>
        <source>%1. A number from %2 to %3.</source>
        <translation>%1. Un nombre de %2 à %3.</translation>
    </message>
    <message>
        <source>%1. In %2, from %3 to %4.</source>
        <translation>%1. En %2, de %3 à %4.</translation>
    </message>
    <message>
        <source>%1: enter a number from %2 to %3.</source>
        <translation>%1 : saisissez un nombre de %2 à %3.</translation>
    </message>
    <message>
        <source>All measurements stay on this device. The app never reads browsing history or other apps&apos; traffic contents, sends no analytics and has no accounts. Network contacts: 1.1.1.1 / 8.8.8.8 / 9.9.9.9 (TCP handshake only), %1 (connectivity check), public DNS servers (DNS test), %2 (speed test, only when you press it).</source>
        <translation>Toutes les mesures restent sur cet appareil. L&apos;appli ne lit jamais l&apos;historique de navigation ni le contenu du trafic des autres applis, n&apos;envoie aucune statistique et n&apos;a pas de compte. Contacts réseau : 1.1.1.1 / 8.8.8.8 / 9.9.9.9 (poignée de main TCP seulement), %1 (vérification de connexion), serveurs DNS publics (test DNS), %2 (test de vitesse, seulement quand vous le lancez).</translation>
    </message>
    <message>
        <source> The connection history (each check&apos;s state and latency, outages, diagnoses and test results) is kept in %1 on this computer only; it never leaves it, and Clear history deletes it.</source>
        <translation> L&apos;historique de connexion (état et latence de chaque vérification, coupures, diagnostics et résultats de tests) est conservé dans %1 sur cet ordinateur uniquement ; il ne le quitte jamais, et « Effacer l&apos;historique » le supprime.</translation>
    </message>
    <message>
        <source>Reset settings</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Confidentialité</translation>
    </message>
    <message>
        <source>History and notifications</source>
        <translation>Historique et notifications</translation>
    </message>
    <message>
        <source>Keep history (days)</source>
        <translation>Garder l&apos;historique (jours)</translation>
    </message>
    <message>
        <source>Older entries are deleted</source>
        <translation>Les entrées plus anciennes sont supprimées</translation>
    </message>
    <message>
        <source>Desktop notifications</source>
        <translation>Notifications du bureau</translation>
    </message>
    <message>
        <source>When the connection is lost, comes back, or is unstable beyond your router; at most one a minute</source>
        <translation>Quand la connexion se coupe, revient ou est instable au-delà de votre routeur ; au plus une par minute</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Effacer l&apos;historique</translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation>Effacer l&apos;historique ?</translation>
    </message>
    <message>
        <source>Every recorded check, outage, diagnosis and test result is deleted from this computer. This cannot be undone.</source>
        <translation>Chaque vérification, coupure, diagnostic et résultat de test enregistré est supprimé de cet ordinateur. C&apos;est irréversible.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>History is not cleared yet: the history writer has not answered.</source>
        <translation>L&apos;historique n&apos;est pas encore effacé : le processus d&apos;écriture de l&apos;historique n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>History cleared.</source>
        <translation>Historique effacé.</translation>
    </message>
    <message>
        <source>Could not write %1; the history and notification options hold until the program ends.</source>
        <translation>Impossible d&apos;écrire %1 ; les options d&apos;historique et de notifications valent jusqu&apos;à la fermeture du programme.</translation>
    </message>
    <message>
        <source>Settings saved.</source>
        <translation>Réglages enregistrés.</translation>
    </message>
    <message>
        <source>Reset settings?</source>
        <translation>Réinitialiser les réglages ?</translation>
    </message>
    <message>
        <source>All intervals, thresholds and limits go back to defaults. A saved DNS backup is kept so you can still restore your DNS.</source>
        <translation>Tous les intervalles, seuils et limites reviennent aux valeurs par défaut. Une sauvegarde DNS existante est conservée pour que vous puissiez encore rétablir votre DNS.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Settings reset to defaults.</source>
        <translation>Réglages remis par défaut.</translation>
    </message>
    <message>
        <source>Always in English</source>
        <translation>Toujours en anglais</translation>
    </message>
    <message>
        <source>Shows Pelinor in English whatever the system&apos;s language, from the next start</source>
        <translation>Affiche Pelinor en anglais quelle que soit la langue du système, dès le prochain démarrage</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Keep monitoring when the window is closed</source>
        <translation>Continuer la surveillance fenêtre fermée</translation>
    </message>
    <message>
        <source>Closing the window leaves the program in the tray, checking and recording the connection</source>
        <translation>Fermer la fenêtre laisse le programme dans la zone de notification, qui continue de vérifier et d&apos;enregistrer la connexion</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Lancer à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>Starts in the tray with monitoring on when you log in</source>
        <translation>Démarre dans la zone de notification, surveillance active, à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>This desktop has no tray to keep the program in, so closing the window ends the program.</source>
        <translation>Ce bureau n&apos;a pas de zone de notification où garder le programme : fermer la fenêtre ferme donc le programme.</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>En arrière-plan</translation>
    </message>
    <message>
        <source>Start at login could not be changed: %1</source>
        <translation>Le démarrage à l&apos;ouverture de session n&apos;a pas pu être modifié : %1</translation>
    </message>
</context>
<context>
    <name>StartAtLogin</name>
    <message>
        <source>%1 could not be removed.</source>
        <translation>%1 n&apos;a pas pu être supprimé.</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written in an autostart entry.</source>
        <translation>le chemin du programme ne peut pas être écrit dans une entrée de démarrage automatique.</translation>
    </message>
    <message>
        <source>%1 could not be created.</source>
        <translation>%1 n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 n&apos;a pas pu être écrit.</translation>
    </message>
    <message>
        <source>the Run value could not be removed (error %1).</source>
        <translation>la valeur Run n&apos;a pas pu être supprimée (erreur %1).</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written in the Run value.</source>
        <translation>le chemin du programme ne peut pas être écrit dans la valeur Run.</translation>
    </message>
    <message>
        <source>the Run value could not be written (error %1).</source>
        <translation>la valeur Run n&apos;a pas pu être écrite (erreur %1).</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Settings and history are not saved: %1.</source>
        <translation>Les réglages et l&apos;historique ne sont pas enregistrés : %1.</translation>
    </message>
    <message>
        <source>Ready. Press START BOOST to begin monitoring.</source>
        <translation>Prêt. Appuyez sur LANCER BOOST pour commencer la surveillance.</translation>
    </message>
    <message>
        <source>Start-up failed: </source>
        <translation>Le démarrage a échoué : </translation>
    </message>
    <message>
        <source>Network refresh failed: </source>
        <translation>L&apos;actualisation du réseau a échoué : </translation>
    </message>
    <message>
        <source>Stopping monitoring failed: </source>
        <translation>L&apos;arrêt de la surveillance a échoué : </translation>
    </message>
</context>
<context>
    <name>StatusTray</name>
    <message>
        <source>Monitoring operation failed: </source>
        <translation>L&apos;opération de surveillance a échoué : </translation>
    </message>
    <message>
        <source>Pelinor: %1</source>
        <translation>Pelinor : %1</translation>
    </message>
    <message>
        <source>Start monitoring</source>
        <translation>Lancer la surveillance</translation>
    </message>
    <message>
        <source>Stop monitoring</source>
        <translation>Arrêter la surveillance</translation>
    </message>
    <message>
        <source>Open Pelinor</source>
        <translation>Ouvrir Pelinor</translation>
    </message>
    <message>
        <source>Open history</source>
        <translation>Ouvrir l&apos;historique</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>Widgets</name>
    <message>
        <source>Network settings</source>
        <translation>Paramètres réseau</translation>
    </message>
    <message>
        <source>Linux network diagnostics</source>
        <translation>Diagnostic réseau Linux</translation>
    </message>
    <message>
        <source>The system will ask for administrator permission.</source>
        <translation>Le système demandera l&apos;autorisation d&apos;administrateur.</translation>
    </message>
    <message>
        <source>Opens the desktop&apos;s network settings tool</source>
        <translation>Ouvre l&apos;outil de paramètres réseau du bureau</translation>
    </message>
    <message>
        <source>Windows network diagnostics</source>
        <translation>Diagnostic réseau Windows</translation>
    </message>
    <message>
        <source>Windows will ask for administrator permission.</source>
        <translation>Windows demandera l&apos;autorisation d&apos;administrateur.</translation>
    </message>
    <message>
        <source>Opens the Windows network settings</source>
        <translation>Ouvre les paramètres réseau de Windows</translation>
    </message>
    <message>
        <source> chart</source>
        <translation> (graphique)</translation>
    </message>
    <message>
        <source>Newest: </source>
        <translation>Dernière valeur : </translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Stability %1</source>
        <translation>Stabilité %1</translation>
    </message>
    <message>
        <source>Stability score %1 of 100</source>
        <translation>Score de stabilité %1 sur 100</translation>
    </message>
    <message>
        <source>No stability score</source>
        <translation>Pas de score de stabilité</translation>
    </message>
    <message>
        <source>STABILITY</source>
        <translation>STABILITÉ</translation>
    </message>
</context>
</TS>
