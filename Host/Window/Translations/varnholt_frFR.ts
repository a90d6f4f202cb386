<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>Varnholt::FileLock</name>
    <message>
        <source>it does not say which</source>
        <translation>il ne dit pas lequel</translation>
    </message>
    <message>
        <source>%1, process %2 on %3</source>
        <translation>%1, processus %2 sur %3</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::AccountPassword</name>
    <message>
        <source>the secret store gives no reason</source>
        <translation>le trousseau ne donne pas de raison</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ByteText</name>
    <message>
        <source>C</source>
        <extracomment>The language whose way to write numbers and units is used, such as &quot;fr&quot; or &quot;it&quot;</extracomment>
        <translation>fr</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Desktop</name>
    <message>
        <source>In the settings file %1: %2.</source>
        <translation>Dans le fichier de réglages %1 : %2.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Failure</name>
    <message>
        <source>try again</source>
        <translation>réessayez</translation>
    </message>
    <message>
        <source>{s} is not installed</source>
        <translation>{s} n&apos;est pas installé</translation>
    </message>
    <message>
        <source>install it first</source>
        <translation>installez-le d&apos;abord</translation>
    </message>
    <message>
        <source>the build does not offer the language &quot;{s}&quot;</source>
        <translation>la version ne propose pas la langue « {s} »</translation>
    </message>
    <message>
        <source>choose one of: {d}</source>
        <translation>choisissez parmi : {d}</translation>
    </message>
    <message>
        <source>there is no module file {s}</source>
        <translation>le fichier de module {s} n&apos;existe pas</translation>
    </message>
    <message>
        <source>check its name, or install the module again</source>
        <translation>vérifiez son nom ou réinstallez le module</translation>
    </message>
    <message>
        <source>the file {s} is not a launcher module ({d})</source>
        <translation>le fichier {s} n&apos;est pas un module du lanceur ({d})</translation>
    </message>
    <message>
        <source>choose another module file</source>
        <translation>choisissez un autre fichier de module</translation>
    </message>
    <message>
        <source>the module {s} cannot be loaded ({d})</source>
        <translation>le module {s} ne peut pas être chargé ({d})</translation>
    </message>
    <message>
        <source>install what it lacks, or the module again</source>
        <translation>installez ce qui lui manque, ou réinstallez le module</translation>
    </message>
    <message>
        <source>the module {s} is not loaded</source>
        <translation>le module {s} n&apos;est pas chargé</translation>
    </message>
    <message>
        <source>open the session first</source>
        <translation>ouvrez d&apos;abord la session</translation>
    </message>
    <message>
        <source>{s} is busy with another request</source>
        <translation>{s} est occupé par une autre demande</translation>
    </message>
    <message>
        <source>wait for its end, or interrupt it</source>
        <translation>attendez la fin de celle-ci ou interrompez-la</translation>
    </message>
    <message>
        <source>{s} cannot be fetched ({d})</source>
        <translation>{s} ne peut pas être téléchargé ({d})</translation>
    </message>
    <message>
        <source>check the network connection and the server&apos;s address, then try again</source>
        <translation>vérifiez la connexion réseau et l&apos;adresse du serveur, puis réessayez</translation>
    </message>
    <message>
        <source>the server does not give {s} ({d})</source>
        <translation>le serveur ne donne pas {s} ({d})</translation>
    </message>
    <message>
        <source>check the server&apos;s address, or try again when the server is in order</source>
        <translation>vérifiez l&apos;adresse du serveur, ou réessayez quand il sera de nouveau en ordre</translation>
    </message>
    <message>
        <source>nothing more arrives from {s} ({d})</source>
        <translation>plus rien n&apos;arrive de {s} ({d})</translation>
    </message>
    <message>
        <source>check the network connection, then try again</source>
        <translation>vérifiez la connexion réseau, puis réessayez</translation>
    </message>
    <message>
        <source>the server {s} cannot be trusted ({d})</source>
        <translation>le serveur {s} n&apos;est pas digne de confiance ({d})</translation>
    </message>
    <message>
        <source>name the authority that its operator goes by with --ca-file, or tell the operator</source>
        <translation>indiquez avec --ca-file l&apos;autorité dont se réclame son exploitant, ou prévenez celui-ci</translation>
    </message>
    <message>
        <source>check --proxy and the variables of the environment that name a proxy, then try again</source>
        <translation>vérifiez --proxy et les variables d&apos;environnement qui désignent un proxy, puis réessayez</translation>
    </message>
    <message>
        <source>nothing is kept about {s} to go on with offline ({d})</source>
        <translation>rien n&apos;est conservé de {s} pour continuer hors ligne ({d})</translation>
    </message>
    <message>
        <source>run &quot;update&quot; once while its server answers</source>
        <translation>lancez « update » une fois pendant que son serveur répond</translation>
    </message>
    <message>
        <source>what the server gives as {s} is not usable ({d})</source>
        <translation>ce que le serveur donne pour {s} est inutilisable ({d})</translation>
    </message>
    <message>
        <source>the build {s} holds no files for this platform</source>
        <translation>la version {s} ne contient aucun fichier pour cette plateforme</translation>
    </message>
    <message>
        <source>ask who publishes it</source>
        <translation>demandez à celui qui la publie</translation>
    </message>
    <message>
        <source>check the network connection and run &quot;update&quot;; everything else is in place and kept</source>
        <translation>vérifiez la connexion réseau et lancez « update » ; tout le reste est en place et conservé</translation>
    </message>
    <message>
        <source>run &quot;update&quot; again; everything else is in place and kept</source>
        <translation>relancez « update » ; tout le reste est en place et conservé</translation>
    </message>
    <message>
        <source>the volume of {s} is too full ({d})</source>
        <translation>le volume de {s} est trop plein ({d})</translation>
    </message>
    <message>
        <source>free some space, then try again; what has arrived is kept</source>
        <translation>libérez de la place, puis réessayez ; ce qui est arrivé est conservé</translation>
    </message>
    <message>
        <source>the game is already installed in {s}</source>
        <translation>le jeu est déjà installé dans {s}</translation>
    </message>
    <message>
        <source>update it there, or confirm (--yes) that it shall be installed anew</source>
        <translation>mettez-le à jour là-bas, ou confirmez (--yes) qu&apos;il doit être installé de nouveau</translation>
    </message>
    <message>
        <source>the installation folder {s} does not exist</source>
        <translation>le dossier d&apos;installation {s} n&apos;existe pas</translation>
    </message>
    <message>
        <source>connect its drive, or run &quot;install&quot; with the folder that it was moved to</source>
        <translation>connectez son disque, ou lancez « install » avec le dossier où il a été déplacé</translation>
    </message>
    <message>
        <source>{s} is a file, not a folder</source>
        <translation>{s} est un fichier, pas un dossier</translation>
    </message>
    <message>
        <source>choose another folder</source>
        <translation>choisissez un autre dossier</translation>
    </message>
    <message>
        <source>{s} is no folder for a game ({d})</source>
        <translation>{s} n&apos;est pas un dossier pour un jeu ({d})</translation>
    </message>
    <message>
        <source>choose a folder of its own</source>
        <translation>choisissez un dossier qui lui soit propre</translation>
    </message>
    <message>
        <source>the folder {s} holds other files</source>
        <translation>le dossier {s} contient d&apos;autres fichiers</translation>
    </message>
    <message>
        <source>choose an empty folder, or confirm (--yes) that the game shall go there</source>
        <translation>choisissez un dossier vide, ou confirmez (--yes) que le jeu doit y aller</translation>
    </message>
    <message>
        <source>the folder {s} cannot be written ({d})</source>
        <translation>le dossier {s} n&apos;est pas accessible en écriture ({d})</translation>
    </message>
    <message>
        <source>change its permissions or choose another folder</source>
        <translation>changez ses permissions ou choisissez un autre dossier</translation>
    </message>
    <message>
        <source>a folder stands where the file {s} belongs</source>
        <translation>un dossier se trouve à la place du fichier {s}</translation>
    </message>
    <message>
        <source>move that folder away, then try again</source>
        <translation>déplacez ce dossier, puis réessayez</translation>
    </message>
    <message>
        <source>the file {s} cannot be written ({d})</source>
        <translation>le fichier {s} ne peut pas être écrit ({d})</translation>
    </message>
    <message>
        <source>remove what stands in its way or change the permissions, then try again</source>
        <translation>enlevez ce qui gêne ou changez les permissions, puis réessayez</translation>
    </message>
    <message>
        <source>the symbolic link {s} is not followed, to {d}</source>
        <translation>le lien symbolique {s} n&apos;est pas suivi, vers {d}</translation>
    </message>
    <message>
        <source>connect the disk that it leads to, or put a link of your own, a folder or a file in its place; then run &quot;repair&quot;; everything else is in place</source>
        <translation>connectez le disque vers lequel il mène, ou mettez à sa place un lien à vous, un dossier ou un fichier ; puis lancez « repair » ; tout le reste est en place</translation>
    </message>
    <message>
        <source>the settings file {s} cannot be read ({d})</source>
        <translation>le fichier de réglages {s} ne peut pas être lu ({d})</translation>
    </message>
    <message>
        <source>correct it or its permissions, or choose another file</source>
        <translation>corrigez-le ou ses permissions, ou choisissez un autre fichier</translation>
    </message>
    <message>
        <source>the settings file {s} cannot be written ({d})</source>
        <translation>le fichier de réglages {s} ne peut pas être écrit ({d})</translation>
    </message>
    <message>
        <source>change its permissions or choose another file</source>
        <translation>changez ses permissions ou choisissez un autre fichier</translation>
    </message>
    <message>
        <source>another program works in the folder {s} ({d})</source>
        <translation>un autre programme travaille dans le dossier {s} ({d})</translation>
    </message>
    <message>
        <source>wait for it to end, then try again</source>
        <translation>attendez qu&apos;il ait fini, puis réessayez</translation>
    </message>
    <message>
        <source>the game in {s} is running</source>
        <translation>le jeu dans {s} est en cours</translation>
    </message>
    <message>
        <source>quit it, then try again</source>
        <translation>quittez-le, puis réessayez</translation>
    </message>
    <message>
        <source>the build {s} names no program to start</source>
        <translation>la version {s} n&apos;indique aucun programme à lancer</translation>
    </message>
    <message>
        <source>the game cannot be started: {s} is missing</source>
        <translation>le jeu ne peut pas être lancé : {s} manque</translation>
    </message>
    <message>
        <source>run &quot;repair&quot;</source>
        <translation>lancez « repair »</translation>
    </message>
    <message>
        <source>the game cannot be started: {s} is no program that you may run ({d})</source>
        <translation>le jeu ne peut pas être lancé : {s} n&apos;est pas un programme que vous pouvez exécuter ({d})</translation>
    </message>
    <message>
        <source>change its permissions, run &quot;repair&quot;, or name what runs it with --wrapper</source>
        <translation>changez ses permissions, lancez « repair », ou indiquez avec --wrapper ce qui l&apos;exécute</translation>
    </message>
    <message>
        <source>the wrapper {s} cannot be started ({d})</source>
        <translation>le programme enveloppe {s} ne peut pas être lancé ({d})</translation>
    </message>
    <message>
        <source>install it, or name another one with --wrapper</source>
        <translation>installez-le, ou indiquez-en un autre avec --wrapper</translation>
    </message>
    <message>
        <source>the game has ended with an error ({d}), its output is in {s}</source>
        <translation>le jeu s&apos;est terminé par une erreur ({d}), sa sortie est dans {s}</translation>
    </message>
    <message>
        <source>look there for the cause, or run &quot;verify&quot;</source>
        <translation>cherchez-y la cause, ou lancez « verify »</translation>
    </message>
    <message>
        <source>the game is uninstalled, but files remain in {s}: {d}</source>
        <translation>le jeu est désinstallé, mais des fichiers restent dans {s} : {d}</translation>
    </message>
    <message>
        <source>remove them by hand</source>
        <translation>supprimez-les à la main</translation>
    </message>
    <message>
        <source>an update to build {d} fetches {s}</source>
        <translation>une mise à jour vers la version {d} télécharge {s}</translation>
    </message>
    <message>
        <source>run &quot;update&quot;</source>
        <translation>lancez « update »</translation>
    </message>
    <message>
        <source>the game differs from build {d} in {s}</source>
        <translation>le jeu diffère de la version {d} : {s}</translation>
    </message>
    <message>
        <source>{s} servers are not in order ({d})</source>
        <translation>{s} serveurs ne sont pas en ordre ({d})</translation>
    </message>
    <message>
        <source>tell who runs them</source>
        <translation>prévenez ceux qui les exploitent</translation>
    </message>
    <message>
        <source>no download is under way with the settings {s}</source>
        <translation>aucun téléchargement n&apos;est en cours avec les réglages {s}</translation>
    </message>
    <message>
        <source>start one first</source>
        <translation>commencez-en un d&apos;abord</translation>
    </message>
    <message>
        <source>the program that downloads into {s} has ended without a word</source>
        <translation>le programme qui télécharge dans {s} s&apos;est terminé sans un mot</translation>
    </message>
    <message>
        <source>&quot;update&quot; goes on with the download</source>
        <translation>« update » poursuit le téléchargement</translation>
    </message>
    <message>
        <source>there is no setting &quot;{s}&quot;</source>
        <translation>il n&apos;y a pas de réglage « {s} »</translation>
    </message>
    <message>
        <source>the setting &quot;{s}&quot; is not usable: {d}</source>
        <translation>le réglage « {s} » est inutilisable : {d}</translation>
    </message>
    <message>
        <source>&quot;varnholt-host --help&quot; tells what it can be</source>
        <translation>« varnholt-host --help » dit ce qu&apos;il peut être</translation>
    </message>
    <message>
        <source>the files in {s} are deleted only when that is confirmed</source>
        <translation>les fichiers dans {s} ne sont supprimés qu&apos;après confirmation</translation>
    </message>
    <message>
        <source>add --yes</source>
        <translation>ajoutez --yes</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>give the same command again to go on; what has arrived is kept</source>
        <translation>redonnez la même commande pour continuer ; ce qui est arrivé est conservé</translation>
    </message>
    <message>
        <source>cause unknown</source>
        <translation>cause inconnue</translation>
    </message>
    <message>
        <source>{s} is not signed ({d})</source>
        <translation>{s} n&apos;est pas signé ({d})</translation>
    </message>
    <message>
        <source>try another network, or ask who publishes the game; without a signature nobody vouches for it</source>
        <translation>essayez un autre réseau, ou demandez à celui qui publie le jeu ; sans signature, personne n&apos;en répond</translation>
    </message>
    <message>
        <source>{s} is not what its publisher has signed ({d})</source>
        <translation>{s} n&apos;est pas ce que son éditeur a signé ({d})</translation>
    </message>
    <message>
        <source>try another network, or tell who publishes the game: somebody has changed it</source>
        <translation>essayez un autre réseau, ou prévenez celui qui publie le jeu : quelqu&apos;un l&apos;a modifié</translation>
    </message>
    <message>
        <source>{s} is signed by somebody else ({d})</source>
        <translation>{s} est signé par quelqu&apos;un d&apos;autre ({d})</translation>
    </message>
    <message>
        <source>compare the key of --trust-key with the one that the publisher has made known</source>
        <translation>comparez la clé de --trust-key avec celle que l&apos;éditeur a fait connaître</translation>
    </message>
    <message>
        <source>{s} is signed as something else ({d})</source>
        <translation>{s} est signé comme étant autre chose ({d})</translation>
    </message>
    <message>
        <source>check the server&apos;s address, or tell who publishes the game</source>
        <translation>vérifiez l&apos;adresse du serveur, ou prévenez celui qui publie le jeu</translation>
    </message>
    <message>
        <source>{s} is older than what was seen before ({d})</source>
        <translation>{s} est plus ancien que ce qui a été vu auparavant ({d})</translation>
    </message>
    <message>
        <source>try another network, or ask the publisher to sign anew what is in force</source>
        <translation>essayez un autre réseau, ou demandez à l&apos;éditeur de signer de nouveau ce qui est en vigueur</translation>
    </message>
    <message>
        <source>{s} is not valid any more ({d})</source>
        <translation>{s} n&apos;est plus valable ({d})</translation>
    </message>
    <message>
        <source>check this computer&apos;s clock, try another network, or ask the publisher to sign anew</source>
        <translation>vérifiez l&apos;horloge de cet ordinateur, essayez un autre réseau, ou demandez à l&apos;éditeur de signer de nouveau</translation>
    </message>
    <message>
        <source>{s} is not the manifest of the current build ({d})</source>
        <translation>{s} n&apos;est pas le manifeste de la version actuelle ({d})</translation>
    </message>
    <message>
        <source>try again, or tell who publishes the game</source>
        <translation>réessayez, ou prévenez celui qui publie le jeu</translation>
    </message>
    <message>
        <source>the game in {s} is not known to be what its publisher has signed</source>
        <translation>on ne sait pas si le jeu dans {s} est ce que son éditeur a signé</translation>
    </message>
    <message>
        <source>run &quot;verify&quot;, or &quot;repair&quot; when that finds a difference</source>
        <translation>lancez « verify », ou « repair » s&apos;il trouve une différence</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FetchFailure</name>
    <message>
        <source>it is damaged, or a page of another kind</source>
        <translation>il est abîmé, ou c&apos;est une page d&apos;un autre genre</translation>
    </message>
    <message>
        <source>HTTP status {d}</source>
        <translation>statut HTTP {d}</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connexion refusée</translation>
    </message>
    <message>
        <source>no way to the host</source>
        <translation>pas de chemin vers l&apos;hôte</translation>
    </message>
    <message>
        <source>no connection</source>
        <translation>pas de connexion</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>hôte introuvable</translation>
    </message>
    <message>
        <source>the proxy&apos;s host is not found</source>
        <translation>l&apos;hôte du proxy est introuvable</translation>
    </message>
    <message>
        <source>the proxy answers with HTTP status {d}</source>
        <translation>le proxy répond par le statut HTTP {d}</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>pas de réponse à temps</translation>
    </message>
    <message>
        <source>nobody is asked</source>
        <translation>personne n&apos;est interrogé</translation>
    </message>
    <message>
        <source>connection closed before the end</source>
        <translation>connexion fermée avant la fin</translation>
    </message>
    <message>
        <source>certificate not trusted: {d}</source>
        <translation>certificat non fiable : {d}</translation>
    </message>
    <message>
        <source>certificate not trusted: it is of another host&apos;s name</source>
        <translation>certificat non fiable : il est au nom d&apos;un autre hôte</translation>
    </message>
    <message>
        <source>redirected too often</source>
        <translation>redirigé trop souvent</translation>
    </message>
    <message>
        <source>redirected to an address of another kind</source>
        <translation>redirigé vers une adresse d&apos;un autre genre</translation>
    </message>
    <message>
        <source>endless headers</source>
        <translation>en-têtes sans fin</translation>
    </message>
    <message>
        <source>it is another part than was asked for</source>
        <translation>c&apos;est une autre partie que celle demandée</translation>
    </message>
    <message>
        <source>it is packed, which nobody has asked for</source>
        <translation>il est compressé, ce que personne n&apos;a demandé</translation>
    </message>
    <message>
        <source>its parts are those of something packed</source>
        <translation>ses parties sont celles d&apos;un contenu compressé</translation>
    </message>
    <message>
        <source>its length is not the one that was told before</source>
        <translation>sa longueur n&apos;est pas celle annoncée auparavant</translation>
    </message>
    <message>
        <source>it is larger than such a file can be</source>
        <translation>il est plus grand qu&apos;un tel fichier ne peut l&apos;être</translation>
    </message>
    <message>
        <source>it gives more than was asked for</source>
        <translation>il donne plus que ce qui a été demandé</translation>
    </message>
    <message>
        <source>it is no list of hosts</source>
        <translation>ce n&apos;est pas une liste d&apos;hôtes</translation>
    </message>
    <message>
        <source>the proxy {s} cannot be reached: {d}</source>
        <translation>le proxy {s} est injoignable : {d}</translation>
    </message>
    <message>
        <source>redirected to {s}: {d}</source>
        <translation>redirigé vers {s} : {d}</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FileAmount</name>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>%1 (at least %2)</source>
        <translation>%1 (au moins %2)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FileDiagnosis</name>
    <message>
        <source>the file %1 could not be fetched</source>
        <translation>le fichier %1 n&apos;a pas pu être téléchargé</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 autres</translation>
    </message>
    <message>
        <source>%1 files could not be fetched: %2</source>
        <translation>%1 fichiers n&apos;ont pas pu être téléchargés : %2</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 pour %2</translation>
    </message>
    <message>
        <source>what the server gave is not what the build announces</source>
        <translation>ce que le serveur a donné n&apos;est pas ce que la version annonce</translation>
    </message>
    <message>
        <source>the old file cannot be replaced</source>
        <translation>l&apos;ancien fichier ne peut pas être remplacé</translation>
    </message>
    <message>
        <source>a folder stands at %1</source>
        <translation>un dossier se trouve à %1</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>%1 is no folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FolderAdvice</name>
    <message>
        <source>This is a file. Choose a folder.</source>
        <translation>C&apos;est un fichier. Choisissez un dossier.</translation>
    </message>
    <message>
        <source>A game needs a folder of its own: %1.</source>
        <translation>Un jeu a besoin d&apos;un dossier à lui : %1.</translation>
    </message>
    <message>
        <source>You cannot write here: %1.</source>
        <translation>Vous ne pouvez pas écrire ici : %1.</translation>
    </message>
    <message>
        <source>The folder is not empty. The game would lie among the files that are there.</source>
        <translation>Le dossier n&apos;est pas vide. Le jeu se trouverait parmi les fichiers qui y sont.</translation>
    </message>
    <message>
        <source>The game is already installed in %1. Its files stay there, but only those here will be kept up to date.</source>
        <translation>Le jeu est déjà installé dans %1. Ses fichiers y restent, mais seuls ceux d&apos;ici seront tenus à jour.</translation>
    </message>
    <message>
        <source>There is too little room: %1.</source>
        <translation>Il n&apos;y a pas assez de place : %1.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FolderCheck</name>
    <message>
        <source>it is the root</source>
        <translation>c&apos;est la racine</translation>
    </message>
    <message>
        <source>it is your home folder</source>
        <translation>c&apos;est votre dossier personnel</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GameController</name>
    <message>
        <source>%1 is being worked on. Stop that, or wait for its end, before you choose another game.</source>
        <translation>%1 est en cours de traitement. Arrêtez cela ou attendez la fin avant de choisir un autre jeu.</translation>
    </message>
    <message>
        <source>The game runs.</source>
        <translation>Le jeu est en cours.</translation>
    </message>
    <message>
        <source>The game has ended.</source>
        <translation>Le jeu est terminé.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GamePage</name>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GameProcess</name>
    <message>
        <source>signal %1, %2</source>
        <translation>signal %1, %2</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>code de sortie %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::IdleText</name>
    <message>
        <source>Another program is at work here</source>
        <translation>Un autre programme est à l&apos;œuvre ici</translation>
    </message>
    <message>
        <source>The game&apos;s module cannot be used</source>
        <translation>Le module du jeu est inutilisable</translation>
    </message>
    <message>
        <source>The game runs; downloads wait until it has ended</source>
        <translation>Le jeu est en cours ; les téléchargements attendent sa fin</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>Ouverture…</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Pas installé</translation>
    </message>
    <message>
        <source>The folder %1 is not there</source>
        <translation>Le dossier %1 n&apos;est pas là</translation>
    </message>
    <message>
        <source>Not complete yet</source>
        <translation>Pas encore complet</translation>
    </message>
    <message numerus="yes">
        <source>Not complete yet: %n file(s) to come</source>
        <translation>
            <numerusform>Pas encore complet : %n fichier à venir</numerusform>
            <numerusform>Pas encore complet : %n fichiers à venir</numerusform>
        </translation>
    </message>
    <message>
        <source>An update is there</source>
        <translation>Une mise à jour est disponible</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
    <message>
        <source>Complete · build %1</source>
        <translation>Complet · version %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::InstallDialog</name>
    <message>
        <source>Install %1</source>
        <translation>Installer %1</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>&amp;Dossier :</translation>
    </message>
    <message>
        <source>Folder of the game</source>
        <translation>Dossier du jeu</translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation>C&amp;hoisir…</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Langue :</translation>
    </message>
    <message>
        <source>Language of the game</source>
        <translation>Langue du jeu</translation>
    </message>
    <message>
        <source>To download:</source>
        <translation>À télécharger :</translation>
    </message>
    <message>
        <source>Free now:</source>
        <translation>Libre maintenant :</translation>
    </message>
    <message>
        <source>Free afterwards:</source>
        <translation>Libre ensuite :</translation>
    </message>
    <message>
        <source>Install here &amp;all the same</source>
        <translation>Installer ici &amp;malgré tout</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Folder for %1</source>
        <translation>Dossier pour %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>&amp;Use the folder &quot;%1&quot; inside</source>
        <translation>&amp;Utiliser le dossier « %1 » à l&apos;intérieur</translation>
    </message>
    <message>
        <source>being found out…</source>
        <translation>recherche en cours…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::InstallJob</name>
    <message>
        <source>it cannot be created</source>
        <translation>il ne peut pas être créé</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Job</name>
    <message>
        <source>it names no build</source>
        <translation>elle n&apos;indique aucune version</translation>
    </message>
    <message>
        <source>this command asks servers</source>
        <translation>cette commande interroge des serveurs</translation>
    </message>
    <message>
        <source>%1 holds no build</source>
        <translation>%1 ne contient aucune version</translation>
    </message>
    <message>
        <source>The list of mirrors is damaged</source>
        <translation>La liste des miroirs est abîmée</translation>
    </message>
    <message>
        <source>No server is asked</source>
        <translation>Aucun serveur n&apos;est interrogé</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>pas de réponse à temps</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::LoginDialog</name>
    <message>
        <source>Play %1</source>
        <translation>Jouer à %1</translation>
    </message>
    <message>
        <source>With account and password the game logs in by itself.</source>
        <translation>Avec un compte et un mot de passe, le jeu se connecte de lui-même.</translation>
    </message>
    <message>
        <source>&amp;Account:</source>
        <translation>&amp;Compte :</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>&amp;Mot de passe :</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>&amp;Remember, and do not ask again</source>
        <translation>Se &amp;souvenir, et ne plus demander</translation>
    </message>
    <message>
        <source>The password is kept in the desktop&apos;s secret store, and nowhere else.</source>
        <translation>Le mot de passe est conservé dans le trousseau du bureau, et nulle part ailleurs.</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jouer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>mémorisé</translation>
    </message>
    <message>
        <source>Play with&amp;out logging in</source>
        <translation>Jouer sans se c&amp;onnecter</translation>
    </message>
    <message>
        <source>&amp;Forget</source>
        <translation>Ou&amp;blier</translation>
    </message>
    <message>
        <source>Account and password are not remembered any more.</source>
        <translation>Le compte et le mot de passe ne sont plus mémorisés.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::MainWindow</name>
    <message>
        <source>Games</source>
        <translation>Jeux</translation>
    </message>
    <message>
        <source>Looking for games…</source>
        <translation>Recherche des jeux…</translation>
    </message>
    <message>
        <source>There is no game yet.</source>
        <translation>Il n&apos;y a pas encore de jeu.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::MirrorsJob</name>
    <message>
        <source>its manifest is not the default server&apos;s</source>
        <translation>son manifeste n&apos;est pas celui du serveur principal</translation>
    </message>
    <message>
        <source>it answers a range with status %1</source>
        <translation>il répond à une plage par le statut %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ModuleHost</name>
    <message>
        <source>another session of this program uses a module</source>
        <translation>une autre session de ce programme utilise un module</translation>
    </message>
    <message>
        <source>the start</source>
        <translation>le démarrage</translation>
    </message>
    <message>
        <source>the system lets nobody listen on 127.0.0.1</source>
        <translation>le système ne laisse personne écouter sur 127.0.0.1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ModuleLoader</name>
    <message>
        <source>not named</source>
        <translation>pas nommée</translation>
    </message>
    <message>
        <source>its layout is %1, the host&apos;s is %2</source>
        <translation>sa disposition est %1, celle de l&apos;hôte %2</translation>
    </message>
    <message>
        <source>it is no plug-in</source>
        <translation>ce n&apos;est pas un greffon</translation>
    </message>
    <message>
        <source>its interface is &quot;%1&quot;</source>
        <translation>son interface est « %1 »</translation>
    </message>
    <message>
        <source>its object is of another class</source>
        <translation>son objet est d&apos;une autre classe</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Notice</name>
    <message>
        <source>{s}; the files come from the default server</source>
        <translation>{s} ; les fichiers viennent du serveur principal</translation>
    </message>
    <message>
        <source>{s}; going on with what is known of build {d}</source>
        <translation>{s} ; on continue avec ce qui est connu de la version {d}</translation>
    </message>
    <message>
        <source>The build does not offer the language {s}; its files are left out until another one is chosen</source>
        <translation>La version ne propose pas la langue {s} ; ses fichiers sont laissés de côté jusqu&apos;à ce qu&apos;une autre soit choisie</translation>
    </message>
    <message>
        <source>{s}; the game keeps the realm list that it has</source>
        <translation>{s} ; le jeu garde la liste de royaumes qu&apos;il a</translation>
    </message>
    <message>
        <source>What starts the game without a server cannot be kept in {s}</source>
        <translation>Ce qui lance le jeu sans serveur ne peut pas être conservé dans {s}</translation>
    </message>
    <message>
        <source>The folder {s} cannot be locked ({d})</source>
        <translation>Le dossier {s} ne peut pas être verrouillé ({d})</translation>
    </message>
    <message>
        <source>let no other program work in it at the same time</source>
        <translation>ne laissez aucun autre programme y travailler en même temps</translation>
    </message>
    <message>
        <source>The game was found again in {s}; it was in {d} before</source>
        <translation>Le jeu a été retrouvé dans {s} ; il était auparavant dans {d}</translation>
    </message>
    <message>
        <source>The game is not complete</source>
        <translation>Le jeu n&apos;est pas complet</translation>
    </message>
    <message>
        <source>run &quot;update&quot; if it does not work</source>
        <translation>lancez « update » s&apos;il ne fonctionne pas</translation>
    </message>
    <message>
        <source>The output of the game is not kept: {s} cannot be written ({d})</source>
        <translation>La sortie du jeu n&apos;est pas conservée : {s} ne peut pas être écrit ({d})</translation>
    </message>
    <message>
        <source>The game was running already; the new one does not log in by itself</source>
        <translation>Le jeu était déjà en cours ; le nouveau ne se connecte pas de lui-même</translation>
    </message>
    <message>
        <source>The game does not log in by itself: {s} {d}</source>
        <translation>Le jeu ne se connecte pas de lui-même : {s} {d}</translation>
    </message>
    <message>
        <source>The account name or the password holds characters that the login screen may misread</source>
        <translation>Le nom du compte ou le mot de passe contient des caractères que l&apos;écran de connexion peut mal lire</translation>
    </message>
    <message>
        <source>log in by hand if it does</source>
        <translation>connectez-vous à la main si c&apos;est le cas</translation>
    </message>
    <message>
        <source>The game was started and goes on running</source>
        <translation>Le jeu a été lancé et continue de tourner</translation>
    </message>
    <message>
        <source>{s} runs as process {d}; waiting for its end</source>
        <translation>{s} tourne comme processus {d} ; on attend sa fin</translation>
    </message>
    <message>
        <source>No password was given; the game does not log in by itself</source>
        <translation>Aucun mot de passe n&apos;a été donné ; le jeu ne se connecte pas de lui-même</translation>
    </message>
    <message>
        <source>The remembered password cannot be read: {s}</source>
        <translation>Le mot de passe mémorisé ne peut pas être lu : {s}</translation>
    </message>
    <message>
        <source>The password is not remembered: {s}</source>
        <translation>Le mot de passe n&apos;est pas mémorisé : {s}</translation>
    </message>
    <message>
        <source>The password is not forgotten: {s}</source>
        <translation>Le mot de passe n&apos;est pas oublié : {s}</translation>
    </message>
    <message>
        <source>Nothing was deleted</source>
        <translation>Rien n&apos;a été supprimé</translation>
    </message>
    <message>
        <source>The download is no longer limited</source>
        <translation>Le téléchargement n&apos;est plus limité</translation>
    </message>
    <message>
        <source>The download is now limited to {s}/s</source>
        <translation>Le téléchargement est maintenant limité à {s}/s</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Arrêt en cours</translation>
    </message>
    <message>
        <source>press Ctrl-C again to stop at once</source>
        <translation>appuyez encore sur Ctrl-C pour arrêter aussitôt</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::OptionText</name>
    <message>
        <source>&quot;%1&quot; is none of: %2</source>
        <translation>« %1 » n&apos;est aucun de : %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither true (yes, on, 1) nor false (no, off, 0)</source>
        <translation>« %1 » n&apos;est ni vrai (true, yes, on, 1) ni faux (false, no, off, 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no rate in bytes per second, such as 500k, 2M or 1.5MiB, or 0 for no limit</source>
        <translation>« %1 » n&apos;est pas un débit en octets par seconde, comme 500k, 2M ou 1.5MiB, ou 0 pour aucune limite</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time such as 90s, 10m or 2h, at most 500h, or 0 for ever</source>
        <translation>« %1 » n&apos;est pas une durée comme 90s, 10m ou 2h, au plus 500h, ou 0 pour toujours</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time above 0 such as 15s or 2m, at most 500h</source>
        <translation>« %1 » n&apos;est pas une durée supérieure à 0 comme 15s ou 2m, au plus 500h</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no number from 1 to 64</source>
        <translation>« %1 » n&apos;est pas un nombre de 1 à 64</translation>
    </message>
    <message>
        <source>an address holds no user and no password: they belong in --content-user and &quot;config content-password&quot;, or in a netrc file</source>
        <translation>une adresse ne contient ni utilisateur ni mot de passe : leur place est dans --content-user et « config content-password », ou dans un fichier netrc</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no server address like http://HOST[:PORT]/</source>
        <translation>« %1 » n&apos;est pas une adresse de serveur comme http://HOST[:PORT]/</translation>
    </message>
    <message>
        <source>user and password of a proxy belong in the environment, such as all_proxy=http://USER:PASSWORD@HOST:PORT/</source>
        <translation>la place de l&apos;utilisateur et du mot de passe d&apos;un proxy est dans l&apos;environnement, comme all_proxy=http://USER:PASSWORD@HOST:PORT/</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no proxy like [SCHEME://]HOST[:PORT], of the schemes http, https, socks4, socks4a, socks5 and socks5h</source>
        <translation>« %1 » n&apos;est pas un proxy comme [SCHEME://]HOST[:PORT], des schémas http, https, socks4, socks4a, socks5 et socks5h</translation>
    </message>
    <message>
        <source>a user&apos;s name holds no colon: &quot;config content-password&quot; takes the password</source>
        <translation>le nom d&apos;un utilisateur ne contient pas de deux-points : « config content-password » prend le mot de passe</translation>
    </message>
    <message>
        <source>a quote in it does not end</source>
        <translation>un guillemet n&apos;y est pas fermé</translation>
    </message>
    <message>
        <source>it names no program</source>
        <translation>elle ne nomme aucun programme</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a name nor an absolute path</source>
        <translation>« %1 » n&apos;est ni un nom ni un chemin absolu</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a public key nor a file that holds one</source>
        <translation>« %1 » n&apos;est ni une clé publique ni un fichier qui en contient une</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>the file %1 cannot be read (%2)</source>
        <translation>le fichier %1 ne peut pas être lu (%2)</translation>
    </message>
    <message>
        <source>the file %1 holds no certificate in PEM form</source>
        <translation>le fichier %1 ne contient aucun certificat au format PEM</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PageCommand</name>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installer</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuer</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>&amp;Mettre à jour</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jouer</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>P&amp;ause</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>A&amp;rrêter</translation>
    </message>
    <message>
        <source>&amp;Check files</source>
        <translation>&amp;Vérifier les fichiers</translation>
    </message>
    <message>
        <source>&amp;Repair</source>
        <translation>Ré&amp;parer</translation>
    </message>
    <message>
        <source>Stop r&amp;epair</source>
        <translation>Arrêter la r&amp;éparation</translation>
    </message>
    <message>
        <source>Choose another &amp;folder…</source>
        <translation>Choisir un autre &amp;dossier…</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>&amp;Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Show &amp;files</source>
        <translation>Montrer les &amp;fichiers</translation>
    </message>
    <message>
        <source>Show &amp;output</source>
        <translation>Montrer la &amp;sortie</translation>
    </message>
    <message>
        <source>Show &amp;log</source>
        <translation>Montrer le &amp;journal</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historique</translation>
    </message>
    <message>
        <source>Copy &amp;diagnosis</source>
        <translation>Copier le &amp;diagnostic</translation>
    </message>
    <message>
        <source>La&amp;nguage</source>
        <translation>La&amp;ngue</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>Ré&amp;glages…</translation>
    </message>
    <message>
        <source>&amp;Uninstall…</source>
        <translation>Dés&amp;installer…</translation>
    </message>
    <message>
        <source>&amp;Account…</source>
        <translation>&amp;Compte…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PageMenu</name>
    <message>
        <source>The server is being asked…</source>
        <translation>Le serveur est interrogé…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PlayJob</name>
    <message>
        <source>this system runs no program of its format</source>
        <translation>ce système n&apos;exécute pas de programmes de ce format</translation>
    </message>
    <message>
        <source>its interpreter %1 is missing</source>
        <translation>son interpréteur %1 manque</translation>
    </message>
    <message>
        <source>what this system needs to run it is missing</source>
        <translation>il manque à ce système de quoi l&apos;exécuter</translation>
    </message>
    <message>
        <source>its volume is mounted for no programs</source>
        <translation>son volume est monté sans droit d&apos;exécuter des programmes</translation>
    </message>
    <message>
        <source>its interpreter %1 is no program that you may run</source>
        <translation>son interpréteur %1 n&apos;est pas un programme que vous pouvez exécuter</translation>
    </message>
    <message>
        <source>its permissions do not let you</source>
        <translation>ses permissions ne vous le permettent pas</translation>
    </message>
    <message>
        <source>it is no file</source>
        <translation>ce n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>there is no such program</source>
        <translation>ce programme n&apos;existe pas</translation>
    </message>
    <message>
        <source>cannot be copied</source>
        <translation>ne peut pas être copié</translation>
    </message>
    <message>
        <source>is missing</source>
        <translation>manque</translation>
    </message>
    <message>
        <source>; it said last: &quot;%1&quot;</source>
        <translation> ; il a dit en dernier : « %1 »</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PrimaryAction</name>
    <message>
        <source>Installing</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Repairing</source>
        <translation>Réparation</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Uninstalling</source>
        <translation>Désinstallation</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Lancement</translation>
    </message>
    <message>
        <source>One moment</source>
        <translation>Un instant</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>En jeu</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>Occupé</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ProgressBox</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Rate of the last two minutes</source>
        <translation>Débit des deux dernières minutes</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ProgressTexts</name>
    <message>
        <source>checks %1/s</source>
        <translation>vérifie %1/s</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Pausing…</source>
        <translation>Mise en pause…</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>encore %1</translation>
    </message>
    <message>
        <source>time left not known yet</source>
        <translation>temps restant inconnu</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Fichier %1 sur %2</translation>
    </message>
    <message>
        <source>Nothing has come from %1 for %2.</source>
        <translation>Rien n&apos;est arrivé de %1 depuis %2.</translation>
    </message>
    <message>
        <source>Attempt %1 of %2</source>
        <translation>Tentative %1 sur %2</translation>
    </message>
    <message>
        <source>Attempt %1</source>
        <translation>Tentative %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 %2 in %n second(s).</source>
        <translation>
            <numerusform>%1 %2 dans %n seconde.</numerusform>
            <numerusform>%1 %2 dans %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2 is under way.</source>
        <translation>%1 %2 en cours.</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::QuickCheckJob</name>
    <message>
        <source>what differs (its size was not asked for)</source>
        <translation>ce qui diffère (sa taille n&apos;a pas été demandée)</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Remedy</name>
    <message>
        <source>name the authority that its operator goes by in the settings, or tell the operator</source>
        <translation>indiquez dans les réglages l&apos;autorité dont se réclame son exploitant, ou prévenez celui-ci</translation>
    </message>
    <message>
        <source>check which proxy the settings or the system name, then try again</source>
        <translation>vérifiez quel proxy les réglages ou le système indiquent, puis réessayez</translation>
    </message>
    <message>
        <source>go online once, and try again while its server answers</source>
        <translation>connectez-vous une fois, et réessayez pendant que son serveur répond</translation>
    </message>
    <message>
        <source>check the network connection and try again; everything else is in place and kept</source>
        <translation>vérifiez la connexion réseau et réessayez ; tout le reste est en place et conservé</translation>
    </message>
    <message>
        <source>try again; everything else is in place and kept</source>
        <translation>réessayez ; tout le reste est en place et conservé</translation>
    </message>
    <message>
        <source>update it there, or agree that it shall be installed anew</source>
        <translation>mettez-le à jour là-bas, ou acceptez qu&apos;il soit installé de nouveau</translation>
    </message>
    <message>
        <source>connect its drive, or choose the folder that it was moved to</source>
        <translation>connectez son disque, ou choisissez le dossier où il a été déplacé</translation>
    </message>
    <message>
        <source>choose an empty folder, or agree that the game shall go there</source>
        <translation>choisissez un dossier vide, ou acceptez que le jeu y aille</translation>
    </message>
    <message>
        <source>connect the disk that it leads to, or put a link of your own, a folder or a file in its place; then repair the game; everything else is in place</source>
        <translation>connectez le disque vers lequel il mène, ou mettez à sa place un lien à vous, un dossier ou un fichier ; puis réparez le jeu ; tout le reste est en place</translation>
    </message>
    <message>
        <source>repair the game</source>
        <translation>réparez le jeu</translation>
    </message>
    <message>
        <source>change its permissions, repair the game, or name what runs it in the settings</source>
        <translation>changez ses permissions, réparez le jeu, ou indiquez dans les réglages ce qui l&apos;exécute</translation>
    </message>
    <message>
        <source>install it, or name another one in the settings</source>
        <translation>installez-le, ou indiquez-en un autre dans les réglages</translation>
    </message>
    <message>
        <source>look there for the cause, or check the game&apos;s files</source>
        <translation>cherchez-y la cause, ou vérifiez les fichiers du jeu</translation>
    </message>
    <message>
        <source>compare the key in the settings with the one that the publisher has made known</source>
        <translation>comparez la clé des réglages avec celle que l&apos;éditeur a fait connaître</translation>
    </message>
    <message>
        <source>check the game&apos;s files, and repair it when a difference is found</source>
        <translation>vérifiez les fichiers du jeu, et réparez-le si une différence est trouvée</translation>
    </message>
    <message>
        <source>update the game</source>
        <translation>mettez le jeu à jour</translation>
    </message>
    <message>
        <source>an update goes on with it</source>
        <translation>une mise à jour le poursuit</translation>
    </message>
    <message>
        <source>correct it in the settings</source>
        <translation>corrigez-le dans les réglages</translation>
    </message>
    <message>
        <source>agree that they shall go</source>
        <translation>acceptez qu&apos;ils soient supprimés</translation>
    </message>
    <message>
        <source>continue when you like; what has arrived is kept</source>
        <translation>continuez quand vous voulez ; ce qui est arrivé est conservé</translation>
    </message>
    <message>
        <source>Try a&amp;gain</source>
        <translation>Réessa&amp;yer</translation>
    </message>
    <message>
        <source>&amp;Get the update</source>
        <translation>Télécharger la mise à &amp;jour</translation>
    </message>
    <message>
        <source>I&amp;nstall…</source>
        <translation>I&amp;nstaller…</translation>
    </message>
    <message>
        <source>G&amp;o on</source>
        <translation>P&amp;oursuivre</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RoomCheck</name>
    <message>
        <source>%1 are free, %2 more are needed</source>
        <translation>%1 sont libres, il en faut %2 de plus</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RunPhase</name>
    <message>
        <source>idle</source>
        <translation>inactif</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>connexion</translation>
    </message>
    <message>
        <source>asking the mirrors</source>
        <translation>interrogation des miroirs</translation>
    </message>
    <message>
        <source>comparing files</source>
        <translation>comparaison des fichiers</translation>
    </message>
    <message>
        <source>verifying files</source>
        <translation>vérification des fichiers</translation>
    </message>
    <message>
        <source>waiting for permission to download</source>
        <translation>attente de la permission de télécharger</translation>
    </message>
    <message>
        <source>waiting for the game to quit</source>
        <translation>attente de la fin du jeu</translation>
    </message>
    <message>
        <source>waiting to try again</source>
        <translation>attente avant une nouvelle tentative</translation>
    </message>
    <message>
        <source>asking for file sizes</source>
        <translation>demande de la taille des fichiers</translation>
    </message>
    <message>
        <source>downloading base files</source>
        <translation>téléchargement des fichiers de base</translation>
    </message>
    <message>
        <source>comparing streamed files</source>
        <translation>comparaison des fichiers à la volée</translation>
    </message>
    <message>
        <source>downloading streamed files</source>
        <translation>téléchargement des fichiers à la volée</translation>
    </message>
    <message>
        <source>starting the game</source>
        <translation>lancement du jeu</translation>
    </message>
    <message>
        <source>suspended</source>
        <translation>suspendu</translation>
    </message>
    <message>
        <source>removing files</source>
        <translation>suppression des fichiers</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échoué</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RunText</name>
    <message>
        <source>The installation into %1 begins.</source>
        <translation>L&apos;installation dans %1 commence.</translation>
    </message>
    <message>
        <source>The update begins.</source>
        <translation>La mise à jour commence.</translation>
    </message>
    <message>
        <source>The repair begins.</source>
        <translation>La réparation commence.</translation>
    </message>
    <message>
        <source>The check begins.</source>
        <translation>La vérification commence.</translation>
    </message>
    <message>
        <source>The game is being uninstalled.</source>
        <translation>Le jeu est en cours de désinstallation.</translation>
    </message>
    <message>
        <source>The game is being started.</source>
        <translation>Le jeu est en cours de lancement.</translation>
    </message>
    <message>
        <source>The game&apos;s language is being changed.</source>
        <translation>La langue du jeu est en cours de changement.</translation>
    </message>
    <message>
        <source>The servers are being asked.</source>
        <translation>Les serveurs sont interrogés.</translation>
    </message>
    <message>
        <source>The game is complete: %1.</source>
        <translation>Le jeu est complet : %1.</translation>
    </message>
    <message>
        <source>The game is up to date: %1.</source>
        <translation>Le jeu est à jour : %1.</translation>
    </message>
    <message>
        <source>Every file of the game is right.</source>
        <translation>Tous les fichiers du jeu sont justes.</translation>
    </message>
    <message>
        <source>The game is uninstalled.</source>
        <translation>Le jeu est désinstallé.</translation>
    </message>
    <message>
        <source>The game was started.</source>
        <translation>Le jeu a été lancé.</translation>
    </message>
    <message>
        <source>The game&apos;s language is changed; an update fetches its files.</source>
        <translation>La langue du jeu est changée ; une mise à jour télécharge ses fichiers.</translation>
    </message>
    <message>
        <source>The servers have answered.</source>
        <translation>Les serveurs ont répondu.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Langue :</translation>
    </message>
    <message>
        <source>As the system</source>
        <translation>Comme le système</translation>
    </message>
    <message>
        <source>Start &amp;minimised</source>
        <translation>Démarrer &amp;réduit</translation>
    </message>
    <message>
        <source>Go on in the &amp;tray when the window is closed</source>
        <translation>Continuer dans la &amp;zone de notification quand la fenêtre est fermée</translation>
    </message>
    <message>
        <source>This desktop has no tray.</source>
        <translation>Ce bureau n&apos;a pas de zone de notification.</translation>
    </message>
    <message>
        <source>&amp;Notify me when a download has ended</source>
        <translation>Me &amp;prévenir quand un téléchargement est terminé</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Téléchargements</translation>
    </message>
    <message>
        <source>Content &amp;server:</source>
        <translation>&amp;Serveur de contenu :</translation>
    </message>
    <message>
        <source>C&amp;hannel:</source>
        <translation>&amp;Canal :</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Publication</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>Développement</translation>
    </message>
    <message>
        <source>Trusted &amp;key:</source>
        <translation>Clé de co&amp;nfiance :</translation>
    </message>
    <message>
        <source>none: signatures are not asked for</source>
        <translation>aucune : les signatures ne sont pas exigées</translation>
    </message>
    <message>
        <source>Limit the &amp;rate to:</source>
        <translation>Limiter le &amp;débit à :</translation>
    </message>
    <message>
        <source> MiB/s</source>
        <translation> Mio/s</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>sans limite</translation>
    </message>
    <message>
        <source>C&amp;onnections:</source>
        <translation>C&amp;onnexions :</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>A server is named like http://HOST/ or https://HOST:PORT/, without user and password.</source>
        <translation>Un serveur se nomme http://HOST/ ou https://HOST:PORT/, sans utilisateur ni mot de passe.</translation>
    </message>
    <message>
        <source>The trusted key is neither a public key nor a file that holds one.</source>
        <translation>La clé de confiance n&apos;est ni une clé publique ni un fichier qui en contient une.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsFile</name>
    <message>
        <source>it is no ordinary file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>line %1 is no setting</source>
        <translation>la ligne %1 n&apos;est pas un réglage</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsWriter</name>
    <message>
        <source>another program is writing it: %1</source>
        <translation>un autre programme l&apos;écrit : %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TrayIcon</name>
    <message>
        <source>&amp;Show the window</source>
        <translation>&amp;Montrer la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuer</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TroubleStrip</name>
    <message>
        <source>The server is silent</source>
        <translation>Le serveur se tait</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TrustJudge</name>
    <message>
        <source>there is no signature</source>
        <translation>il n&apos;y a pas de signature</translation>
    </message>
    <message>
        <source>what lies beside it is no signature</source>
        <translation>ce qui se trouve à côté n&apos;est pas une signature</translation>
    </message>
    <message>
        <source>by the key %1 instead of %2</source>
        <translation>par la clé %1 au lieu de %2</translation>
    </message>
    <message>
        <source>the signature is of other bytes</source>
        <translation>la signature est celle d&apos;autres octets</translation>
    </message>
    <message>
        <source>it is of build %1, the version file names %2</source>
        <translation>il est de la version %1, le fichier de version indique %2</translation>
    </message>
    <message>
        <source>as &quot;%1&quot;</source>
        <translation>comme « %1 »</translation>
    </message>
    <message>
        <source>for the game %1</source>
        <translation>pour le jeu %1</translation>
    </message>
    <message>
        <source>for the platform %1</source>
        <translation>pour la plateforme %1</translation>
    </message>
    <message>
        <source>for the channel %1</source>
        <translation>pour le canal %1</translation>
    </message>
    <message>
        <source>since %1</source>
        <translation>depuis %1</translation>
    </message>
    <message>
        <source>number %1 after number %2</source>
        <translation>numéro %1 après le numéro %2</translation>
    </message>
    <message>
        <source>it is no new key</source>
        <translation>ce n&apos;est pas une nouvelle clé</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no public key</source>
        <translation>« %1 » n&apos;est pas une clé publique</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::UninstallDialog</name>
    <message>
        <source>Uninstall %1</source>
        <translation>Désinstaller %1</translation>
    </message>
    <message>
        <source>&amp;Keep all files, and only forget the installation</source>
        <translation>&amp;Garder tous les fichiers, et seulement oublier l&apos;installation</translation>
    </message>
    <message>
        <source>Files that stay</source>
        <translation>Fichiers qui restent</translation>
    </message>
    <message>
        <source>Progress of the removal</source>
        <translation>Progression de la suppression</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message>
        <source>&amp;Uninstall</source>
        <translation>&amp;Désinstaller</translation>
    </message>
    <message>
        <source>&amp;Delete the game: %1</source>
        <translation>&amp;Supprimer le jeu : %1</translation>
    </message>
    <message>
        <source>&amp;Delete the game&apos;s files</source>
        <translation>&amp;Supprimer les fichiers du jeu</translation>
    </message>
    <message>
        <source>What happens to the files of the game?</source>
        <translation>Que deviennent les fichiers du jeu ?</translation>
    </message>
    <message>
        <source>What belongs to the game is being found out…</source>
        <translation>Recherche de ce qui appartient au jeu…</translation>
    </message>
    <message numerus="yes">
        <source>These files are not of the game and &amp;stay (%n):</source>
        <translation>
            <numerusform>Ce fichier n&apos;est pas du jeu et r&amp;este (%n) :</numerusform>
            <numerusform>Ces fichiers ne sont pas du jeu et r&amp;estent (%n) :</numerusform>
        </translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::UninstallJob</name>
    <message>
        <source> and %1 more</source>
        <translation> et %1 autres</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::WindowTitle</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>En jeu</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
</context>
</TS>
