<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>Varnholt::FileLock</name>
    <message>
        <source>it does not say which</source>
        <translation>non dice quale</translation>
    </message>
    <message>
        <source>%1, process %2 on %3</source>
        <translation>%1, processo %2 su %3</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::AccountPassword</name>
    <message>
        <source>the secret store gives no reason</source>
        <translation>il portachiavi non dà alcun motivo</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ByteText</name>
    <message>
        <source>C</source>
        <extracomment>The language whose way to write numbers and units is used, such as &quot;fr&quot; or &quot;it&quot;</extracomment>
        <translation>it</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Desktop</name>
    <message>
        <source>In the settings file %1: %2.</source>
        <translation>Nel file delle impostazioni %1: %2.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Failure</name>
    <message>
        <source>try again</source>
        <translation>riprovi</translation>
    </message>
    <message>
        <source>{s} is not installed</source>
        <translation>{s} non è installato</translation>
    </message>
    <message>
        <source>install it first</source>
        <translation>lo installi prima</translation>
    </message>
    <message>
        <source>the build does not offer the language &quot;{s}&quot;</source>
        <translation>la versione non offre la lingua «{s}»</translation>
    </message>
    <message>
        <source>choose one of: {d}</source>
        <translation>scelga tra: {d}</translation>
    </message>
    <message>
        <source>there is no module file {s}</source>
        <translation>il file di modulo {s} non esiste</translation>
    </message>
    <message>
        <source>check its name, or install the module again</source>
        <translation>ne verifichi il nome o installi di nuovo il modulo</translation>
    </message>
    <message>
        <source>the file {s} is not a launcher module ({d})</source>
        <translation>il file {s} non è un modulo del launcher ({d})</translation>
    </message>
    <message>
        <source>choose another module file</source>
        <translation>scelga un altro file di modulo</translation>
    </message>
    <message>
        <source>the module {s} cannot be loaded ({d})</source>
        <translation>il modulo {s} non può essere caricato ({d})</translation>
    </message>
    <message>
        <source>install what it lacks, or the module again</source>
        <translation>installi ciò che gli manca, o di nuovo il modulo</translation>
    </message>
    <message>
        <source>the module {s} is not loaded</source>
        <translation>il modulo {s} non è caricato</translation>
    </message>
    <message>
        <source>open the session first</source>
        <translation>apra prima la sessione</translation>
    </message>
    <message>
        <source>{s} is busy with another request</source>
        <translation>{s} è occupato con un&apos;altra richiesta</translation>
    </message>
    <message>
        <source>wait for its end, or interrupt it</source>
        <translation>ne attenda la fine o la interrompa</translation>
    </message>
    <message>
        <source>{s} cannot be fetched ({d})</source>
        <translation>{s} non può essere scaricato ({d})</translation>
    </message>
    <message>
        <source>check the network connection and the server&apos;s address, then try again</source>
        <translation>controlli la connessione di rete e l&apos;indirizzo del server, poi riprovi</translation>
    </message>
    <message>
        <source>the server does not give {s} ({d})</source>
        <translation>il server non fornisce {s} ({d})</translation>
    </message>
    <message>
        <source>check the server&apos;s address, or try again when the server is in order</source>
        <translation>controlli l&apos;indirizzo del server, o riprovi quando il server sarà a posto</translation>
    </message>
    <message>
        <source>nothing more arrives from {s} ({d})</source>
        <translation>non arriva più nulla da {s} ({d})</translation>
    </message>
    <message>
        <source>check the network connection, then try again</source>
        <translation>controlli la connessione di rete, poi riprovi</translation>
    </message>
    <message>
        <source>the server {s} cannot be trusted ({d})</source>
        <translation>il server {s} non è affidabile ({d})</translation>
    </message>
    <message>
        <source>name the authority that its operator goes by with --ca-file, or tell the operator</source>
        <translation>indichi con --ca-file l&apos;autorità usata dal suo gestore, o avvisi il gestore</translation>
    </message>
    <message>
        <source>check --proxy and the variables of the environment that name a proxy, then try again</source>
        <translation>controlli --proxy e le variabili d&apos;ambiente che indicano un proxy, poi riprovi</translation>
    </message>
    <message>
        <source>nothing is kept about {s} to go on with offline ({d})</source>
        <translation>nulla è conservato di {s} per proseguire senza rete ({d})</translation>
    </message>
    <message>
        <source>run &quot;update&quot; once while its server answers</source>
        <translation>esegua «update» una volta mentre il suo server risponde</translation>
    </message>
    <message>
        <source>what the server gives as {s} is not usable ({d})</source>
        <translation>ciò che il server fornisce come {s} non è utilizzabile ({d})</translation>
    </message>
    <message>
        <source>the build {s} holds no files for this platform</source>
        <translation>la versione {s} non contiene file per questa piattaforma</translation>
    </message>
    <message>
        <source>ask who publishes it</source>
        <translation>chieda a chi la pubblica</translation>
    </message>
    <message>
        <source>check the network connection and run &quot;update&quot;; everything else is in place and kept</source>
        <translation>controlli la connessione di rete ed esegua «update»; tutto il resto è a posto e conservato</translation>
    </message>
    <message>
        <source>run &quot;update&quot; again; everything else is in place and kept</source>
        <translation>esegua di nuovo «update»; tutto il resto è a posto e conservato</translation>
    </message>
    <message>
        <source>the volume of {s} is too full ({d})</source>
        <translation>il volume di {s} è troppo pieno ({d})</translation>
    </message>
    <message>
        <source>free some space, then try again; what has arrived is kept</source>
        <translation>liberi dello spazio, poi riprovi; ciò che è arrivato è conservato</translation>
    </message>
    <message>
        <source>the game is already installed in {s}</source>
        <translation>il gioco è già installato in {s}</translation>
    </message>
    <message>
        <source>update it there, or confirm (--yes) that it shall be installed anew</source>
        <translation>lo aggiorni lì, o confermi (--yes) che va installato di nuovo</translation>
    </message>
    <message>
        <source>the installation folder {s} does not exist</source>
        <translation>la cartella di installazione {s} non esiste</translation>
    </message>
    <message>
        <source>connect its drive, or run &quot;install&quot; with the folder that it was moved to</source>
        <translation>colleghi il suo disco, o esegua «install» con la cartella in cui è stata spostata</translation>
    </message>
    <message>
        <source>{s} is a file, not a folder</source>
        <translation>{s} è un file, non una cartella</translation>
    </message>
    <message>
        <source>choose another folder</source>
        <translation>scelga un&apos;altra cartella</translation>
    </message>
    <message>
        <source>{s} is no folder for a game ({d})</source>
        <translation>{s} non è una cartella per un gioco ({d})</translation>
    </message>
    <message>
        <source>choose a folder of its own</source>
        <translation>scelga una cartella tutta sua</translation>
    </message>
    <message>
        <source>the folder {s} holds other files</source>
        <translation>la cartella {s} contiene altri file</translation>
    </message>
    <message>
        <source>choose an empty folder, or confirm (--yes) that the game shall go there</source>
        <translation>scelga una cartella vuota, o confermi (--yes) che il gioco deve andare lì</translation>
    </message>
    <message>
        <source>the folder {s} cannot be written ({d})</source>
        <translation>nella cartella {s} non si può scrivere ({d})</translation>
    </message>
    <message>
        <source>change its permissions or choose another folder</source>
        <translation>ne cambi i permessi o scelga un&apos;altra cartella</translation>
    </message>
    <message>
        <source>a folder stands where the file {s} belongs</source>
        <translation>una cartella sta al posto del file {s}</translation>
    </message>
    <message>
        <source>move that folder away, then try again</source>
        <translation>sposti quella cartella, poi riprovi</translation>
    </message>
    <message>
        <source>the file {s} cannot be written ({d})</source>
        <translation>il file {s} non può essere scritto ({d})</translation>
    </message>
    <message>
        <source>remove what stands in its way or change the permissions, then try again</source>
        <translation>tolga ciò che lo impedisce o cambi i permessi, poi riprovi</translation>
    </message>
    <message>
        <source>the symbolic link {s} is not followed, to {d}</source>
        <translation>il collegamento simbolico {s} non viene seguito, verso {d}</translation>
    </message>
    <message>
        <source>connect the disk that it leads to, or put a link of your own, a folder or a file in its place; then run &quot;repair&quot;; everything else is in place</source>
        <translation>colleghi il disco a cui porta, o metta al suo posto un collegamento Suo, una cartella o un file; poi esegua «repair»; tutto il resto è a posto</translation>
    </message>
    <message>
        <source>the settings file {s} cannot be read ({d})</source>
        <translation>il file delle impostazioni {s} non può essere letto ({d})</translation>
    </message>
    <message>
        <source>correct it or its permissions, or choose another file</source>
        <translation>lo corregga, o i suoi permessi, o scelga un altro file</translation>
    </message>
    <message>
        <source>the settings file {s} cannot be written ({d})</source>
        <translation>il file delle impostazioni {s} non può essere scritto ({d})</translation>
    </message>
    <message>
        <source>change its permissions or choose another file</source>
        <translation>ne cambi i permessi o scelga un altro file</translation>
    </message>
    <message>
        <source>another program works in the folder {s} ({d})</source>
        <translation>un altro programma lavora nella cartella {s} ({d})</translation>
    </message>
    <message>
        <source>wait for it to end, then try again</source>
        <translation>attenda che finisca, poi riprovi</translation>
    </message>
    <message>
        <source>the game in {s} is running</source>
        <translation>il gioco in {s} è in esecuzione</translation>
    </message>
    <message>
        <source>quit it, then try again</source>
        <translation>lo chiuda, poi riprovi</translation>
    </message>
    <message>
        <source>the build {s} names no program to start</source>
        <translation>la versione {s} non indica alcun programma da avviare</translation>
    </message>
    <message>
        <source>the game cannot be started: {s} is missing</source>
        <translation>il gioco non può essere avviato: manca {s}</translation>
    </message>
    <message>
        <source>run &quot;repair&quot;</source>
        <translation>esegua «repair»</translation>
    </message>
    <message>
        <source>the game cannot be started: {s} is no program that you may run ({d})</source>
        <translation>il gioco non può essere avviato: {s} non è un programma che Lei può eseguire ({d})</translation>
    </message>
    <message>
        <source>change its permissions, run &quot;repair&quot;, or name what runs it with --wrapper</source>
        <translation>ne cambi i permessi, esegua «repair», o indichi con --wrapper ciò che lo esegue</translation>
    </message>
    <message>
        <source>the wrapper {s} cannot be started ({d})</source>
        <translation>il programma di avvio {s} non può essere avviato ({d})</translation>
    </message>
    <message>
        <source>install it, or name another one with --wrapper</source>
        <translation>lo installi, o ne indichi un altro con --wrapper</translation>
    </message>
    <message>
        <source>the game has ended with an error ({d}), its output is in {s}</source>
        <translation>il gioco è terminato con un errore ({d}), il suo output è in {s}</translation>
    </message>
    <message>
        <source>look there for the cause, or run &quot;verify&quot;</source>
        <translation>ne cerchi lì la causa, o esegua «verify»</translation>
    </message>
    <message>
        <source>the game is uninstalled, but files remain in {s}: {d}</source>
        <translation>il gioco è disinstallato, ma restano dei file in {s}: {d}</translation>
    </message>
    <message>
        <source>remove them by hand</source>
        <translation>li rimuova a mano</translation>
    </message>
    <message>
        <source>an update to build {d} fetches {s}</source>
        <translation>un aggiornamento alla versione {d} scarica {s}</translation>
    </message>
    <message>
        <source>run &quot;update&quot;</source>
        <translation>esegua «update»</translation>
    </message>
    <message>
        <source>the game differs from build {d} in {s}</source>
        <translation>il gioco differisce dalla versione {d} in {s}</translation>
    </message>
    <message>
        <source>{s} servers are not in order ({d})</source>
        <translation>{s} server non sono a posto ({d})</translation>
    </message>
    <message>
        <source>tell who runs them</source>
        <translation>avvisi chi li gestisce</translation>
    </message>
    <message>
        <source>no download is under way with the settings {s}</source>
        <translation>nessuno scaricamento è in corso con le impostazioni {s}</translation>
    </message>
    <message>
        <source>start one first</source>
        <translation>ne avvii prima uno</translation>
    </message>
    <message>
        <source>the program that downloads into {s} has ended without a word</source>
        <translation>il programma che scarica in {s} è terminato senza dire nulla</translation>
    </message>
    <message>
        <source>&quot;update&quot; goes on with the download</source>
        <translation>«update» prosegue lo scaricamento</translation>
    </message>
    <message>
        <source>there is no setting &quot;{s}&quot;</source>
        <translation>non c&apos;è alcuna impostazione «{s}»</translation>
    </message>
    <message>
        <source>the setting &quot;{s}&quot; is not usable: {d}</source>
        <translation>l&apos;impostazione «{s}» non è utilizzabile: {d}</translation>
    </message>
    <message>
        <source>&quot;varnholt-host --help&quot; tells what it can be</source>
        <translation>«varnholt-host --help» dice che cosa può essere</translation>
    </message>
    <message>
        <source>the files in {s} are deleted only when that is confirmed</source>
        <translation>i file in {s} vengono eliminati solo dopo conferma</translation>
    </message>
    <message>
        <source>add --yes</source>
        <translation>aggiunga --yes</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>give the same command again to go on; what has arrived is kept</source>
        <translation>dia di nuovo lo stesso comando per proseguire; ciò che è arrivato è conservato</translation>
    </message>
    <message>
        <source>cause unknown</source>
        <translation>causa sconosciuta</translation>
    </message>
    <message>
        <source>{s} is not signed ({d})</source>
        <translation>{s} non è firmato ({d})</translation>
    </message>
    <message>
        <source>try another network, or ask who publishes the game; without a signature nobody vouches for it</source>
        <translation>provi un&apos;altra rete, o chieda a chi pubblica il gioco; senza firma nessuno ne risponde</translation>
    </message>
    <message>
        <source>{s} is not what its publisher has signed ({d})</source>
        <translation>{s} non è ciò che il suo editore ha firmato ({d})</translation>
    </message>
    <message>
        <source>try another network, or tell who publishes the game: somebody has changed it</source>
        <translation>provi un&apos;altra rete, o avvisi chi pubblica il gioco: qualcuno l&apos;ha modificato</translation>
    </message>
    <message>
        <source>{s} is signed by somebody else ({d})</source>
        <translation>{s} è firmato da qualcun altro ({d})</translation>
    </message>
    <message>
        <source>compare the key of --trust-key with the one that the publisher has made known</source>
        <translation>confronti la chiave di --trust-key con quella che l&apos;editore ha reso nota</translation>
    </message>
    <message>
        <source>{s} is signed as something else ({d})</source>
        <translation>{s} è firmato come qualcos&apos;altro ({d})</translation>
    </message>
    <message>
        <source>check the server&apos;s address, or tell who publishes the game</source>
        <translation>controlli l&apos;indirizzo del server, o avvisi chi pubblica il gioco</translation>
    </message>
    <message>
        <source>{s} is older than what was seen before ({d})</source>
        <translation>{s} è più vecchio di ciò che si è visto prima ({d})</translation>
    </message>
    <message>
        <source>try another network, or ask the publisher to sign anew what is in force</source>
        <translation>provi un&apos;altra rete, o chieda all&apos;editore di firmare di nuovo ciò che è in vigore</translation>
    </message>
    <message>
        <source>{s} is not valid any more ({d})</source>
        <translation>{s} non è più valido ({d})</translation>
    </message>
    <message>
        <source>check this computer&apos;s clock, try another network, or ask the publisher to sign anew</source>
        <translation>controlli l&apos;orologio di questo computer, provi un&apos;altra rete, o chieda all&apos;editore di firmare di nuovo</translation>
    </message>
    <message>
        <source>{s} is not the manifest of the current build ({d})</source>
        <translation>{s} non è il manifesto della versione attuale ({d})</translation>
    </message>
    <message>
        <source>try again, or tell who publishes the game</source>
        <translation>riprovi, o avvisi chi pubblica il gioco</translation>
    </message>
    <message>
        <source>the game in {s} is not known to be what its publisher has signed</source>
        <translation>non si sa se il gioco in {s} è ciò che il suo editore ha firmato</translation>
    </message>
    <message>
        <source>run &quot;verify&quot;, or &quot;repair&quot; when that finds a difference</source>
        <translation>esegua «verify», o «repair» se trova una differenza</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FetchFailure</name>
    <message>
        <source>it is damaged, or a page of another kind</source>
        <translation>è danneggiato, o è una pagina di altro genere</translation>
    </message>
    <message>
        <source>HTTP status {d}</source>
        <translation>stato HTTP {d}</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connessione rifiutata</translation>
    </message>
    <message>
        <source>no way to the host</source>
        <translation>nessuna via verso l&apos;host</translation>
    </message>
    <message>
        <source>no connection</source>
        <translation>nessuna connessione</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>host non trovato</translation>
    </message>
    <message>
        <source>the proxy&apos;s host is not found</source>
        <translation>l&apos;host del proxy non si trova</translation>
    </message>
    <message>
        <source>the proxy answers with HTTP status {d}</source>
        <translation>il proxy risponde con lo stato HTTP {d}</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>nessuna risposta in tempo</translation>
    </message>
    <message>
        <source>nobody is asked</source>
        <translation>non si chiede a nessuno</translation>
    </message>
    <message>
        <source>connection closed before the end</source>
        <translation>connessione chiusa prima della fine</translation>
    </message>
    <message>
        <source>certificate not trusted: {d}</source>
        <translation>certificato non attendibile: {d}</translation>
    </message>
    <message>
        <source>certificate not trusted: it is of another host&apos;s name</source>
        <translation>certificato non attendibile: è a nome di un altro host</translation>
    </message>
    <message>
        <source>redirected too often</source>
        <translation>reindirizzato troppe volte</translation>
    </message>
    <message>
        <source>redirected to an address of another kind</source>
        <translation>reindirizzato a un indirizzo di altro tipo</translation>
    </message>
    <message>
        <source>endless headers</source>
        <translation>intestazioni senza fine</translation>
    </message>
    <message>
        <source>it is another part than was asked for</source>
        <translation>è un&apos;altra parte da quella chiesta</translation>
    </message>
    <message>
        <source>it is packed, which nobody has asked for</source>
        <translation>è compresso, e nessuno l&apos;ha chiesto</translation>
    </message>
    <message>
        <source>its parts are those of something packed</source>
        <translation>le sue parti sono quelle di qualcosa di compresso</translation>
    </message>
    <message>
        <source>its length is not the one that was told before</source>
        <translation>la sua lunghezza non è quella annunciata prima</translation>
    </message>
    <message>
        <source>it is larger than such a file can be</source>
        <translation>è più grande di quanto un tale file possa essere</translation>
    </message>
    <message>
        <source>it gives more than was asked for</source>
        <translation>dà più di quanto è stato chiesto</translation>
    </message>
    <message>
        <source>it is no list of hosts</source>
        <translation>non è un elenco di host</translation>
    </message>
    <message>
        <source>the proxy {s} cannot be reached: {d}</source>
        <translation>il proxy {s} non è raggiungibile: {d}</translation>
    </message>
    <message>
        <source>redirected to {s}: {d}</source>
        <translation>reindirizzato a {s}: {d}</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FileAmount</name>
    <message>
        <source>1 file</source>
        <translation>1 file</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>%1 (at least %2)</source>
        <translation>%1 (almeno %2)</translation>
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
        <translation>il file %1 non è stato scaricato</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>e altri %1</translation>
    </message>
    <message>
        <source>%1 files could not be fetched: %2</source>
        <translation>%1 file non sono stati scaricati: %2</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 per %2</translation>
    </message>
    <message>
        <source>what the server gave is not what the build announces</source>
        <translation>ciò che il server ha fornito non è ciò che la versione annuncia</translation>
    </message>
    <message>
        <source>the old file cannot be replaced</source>
        <translation>il vecchio file non può essere sostituito</translation>
    </message>
    <message>
        <source>a folder stands at %1</source>
        <translation>una cartella si trova in %1</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 non può essere aperto</translation>
    </message>
    <message>
        <source>%1 is no folder</source>
        <translation>%1 non è una cartella</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FolderAdvice</name>
    <message>
        <source>This is a file. Choose a folder.</source>
        <translation>Questo è un file. Scelga una cartella.</translation>
    </message>
    <message>
        <source>A game needs a folder of its own: %1.</source>
        <translation>Un gioco ha bisogno di una cartella tutta sua: %1.</translation>
    </message>
    <message>
        <source>You cannot write here: %1.</source>
        <translation>Qui non può scrivere: %1.</translation>
    </message>
    <message>
        <source>The folder is not empty. The game would lie among the files that are there.</source>
        <translation>La cartella non è vuota. Il gioco si troverebbe tra i file che ci sono.</translation>
    </message>
    <message>
        <source>The game is already installed in %1. Its files stay there, but only those here will be kept up to date.</source>
        <translation>Il gioco è già installato in %1. I suoi file restano lì, ma solo quelli qui saranno tenuti aggiornati.</translation>
    </message>
    <message>
        <source>There is too little room: %1.</source>
        <translation>Non c&apos;è spazio sufficiente: %1.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FolderCheck</name>
    <message>
        <source>it is the root</source>
        <translation>è la radice</translation>
    </message>
    <message>
        <source>it is your home folder</source>
        <translation>è la Sua cartella personale</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GameController</name>
    <message>
        <source>%1 is being worked on. Stop that, or wait for its end, before you choose another game.</source>
        <translation>È in corso un lavoro su %1. Lo fermi o ne attenda la fine prima di scegliere un altro gioco.</translation>
    </message>
    <message>
        <source>The game runs.</source>
        <translation>Il gioco è in esecuzione.</translation>
    </message>
    <message>
        <source>The game has ended.</source>
        <translation>Il gioco è terminato.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GamePage</name>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GameProcess</name>
    <message>
        <source>signal %1, %2</source>
        <translation>segnale %1, %2</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>codice di uscita %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::IdleText</name>
    <message>
        <source>Another program is at work here</source>
        <translation>Un altro programma è al lavoro qui</translation>
    </message>
    <message>
        <source>The game&apos;s module cannot be used</source>
        <translation>Il modulo del gioco non è utilizzabile</translation>
    </message>
    <message>
        <source>The game runs; downloads wait until it has ended</source>
        <translation>Il gioco è in esecuzione; gli scaricamenti ne attendono la fine</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>Apertura…</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Non installato</translation>
    </message>
    <message>
        <source>The folder %1 is not there</source>
        <translation>La cartella %1 non c&apos;è</translation>
    </message>
    <message>
        <source>Not complete yet</source>
        <translation>Non ancora completo</translation>
    </message>
    <message numerus="yes">
        <source>Not complete yet: %n file(s) to come</source>
        <translation>
            <numerusform>Non ancora completo: manca %n file</numerusform>
            <numerusform>Non ancora completo: mancano %n file</numerusform>
        </translation>
    </message>
    <message>
        <source>An update is there</source>
        <translation>C&apos;è un aggiornamento</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installato</translation>
    </message>
    <message>
        <source>Complete · build %1</source>
        <translation>Completo · versione %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::InstallDialog</name>
    <message>
        <source>Install %1</source>
        <translation>Installa %1</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>Ca&amp;rtella:</translation>
    </message>
    <message>
        <source>Folder of the game</source>
        <translation>Cartella del gioco</translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation>S&amp;cegli…</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Lingua:</translation>
    </message>
    <message>
        <source>Language of the game</source>
        <translation>Lingua del gioco</translation>
    </message>
    <message>
        <source>To download:</source>
        <translation>Da scaricare:</translation>
    </message>
    <message>
        <source>Free now:</source>
        <translation>Libero ora:</translation>
    </message>
    <message>
        <source>Free afterwards:</source>
        <translation>Libero dopo:</translation>
    </message>
    <message>
        <source>Install here &amp;all the same</source>
        <translation>Installa qui l&amp;o stesso</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>Ri&amp;prova</translation>
    </message>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installa</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>Folder for %1</source>
        <translation>Cartella per %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
    <message>
        <source>&amp;Use the folder &quot;%1&quot; inside</source>
        <translation>&amp;Usa la cartella «%1» all&apos;interno</translation>
    </message>
    <message>
        <source>being found out…</source>
        <translation>in corso di verifica…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::InstallJob</name>
    <message>
        <source>it cannot be created</source>
        <translation>non può essere creata</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Job</name>
    <message>
        <source>it names no build</source>
        <translation>non indica alcuna versione</translation>
    </message>
    <message>
        <source>this command asks servers</source>
        <translation>questo comando interroga dei server</translation>
    </message>
    <message>
        <source>%1 holds no build</source>
        <translation>%1 non contiene alcuna versione</translation>
    </message>
    <message>
        <source>The list of mirrors is damaged</source>
        <translation>L&apos;elenco dei mirror è danneggiato</translation>
    </message>
    <message>
        <source>No server is asked</source>
        <translation>Nessun server viene interrogato</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>nessuna risposta in tempo</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::LoginDialog</name>
    <message>
        <source>Play %1</source>
        <translation>Gioca a %1</translation>
    </message>
    <message>
        <source>With account and password the game logs in by itself.</source>
        <translation>Con account e password il gioco accede da solo.</translation>
    </message>
    <message>
        <source>&amp;Account:</source>
        <translation>A&amp;ccount:</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Pass&amp;word:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>&amp;Remember, and do not ask again</source>
        <translation>&amp;Ricorda, e non chiedere più</translation>
    </message>
    <message>
        <source>The password is kept in the desktop&apos;s secret store, and nowhere else.</source>
        <translation>La password è conservata nel portachiavi del desktop, e in nessun altro luogo.</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Gioca</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>memorizzata</translation>
    </message>
    <message>
        <source>Play with&amp;out logging in</source>
        <translation>Gioca &amp;senza accedere</translation>
    </message>
    <message>
        <source>&amp;Forget</source>
        <translation>&amp;Dimentica</translation>
    </message>
    <message>
        <source>Account and password are not remembered any more.</source>
        <translation>Account e password non vengono più ricordati.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::MainWindow</name>
    <message>
        <source>Games</source>
        <translation>Giochi</translation>
    </message>
    <message>
        <source>Looking for games…</source>
        <translation>Ricerca dei giochi…</translation>
    </message>
    <message>
        <source>There is no game yet.</source>
        <translation>Non c&apos;è ancora alcun gioco.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::MirrorsJob</name>
    <message>
        <source>its manifest is not the default server&apos;s</source>
        <translation>il suo manifesto non è quello del server principale</translation>
    </message>
    <message>
        <source>it answers a range with status %1</source>
        <translation>risponde a un intervallo con lo stato %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 di %2</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ModuleHost</name>
    <message>
        <source>another session of this program uses a module</source>
        <translation>un&apos;altra sessione di questo programma usa un modulo</translation>
    </message>
    <message>
        <source>the start</source>
        <translation>l&apos;avvio</translation>
    </message>
    <message>
        <source>the system lets nobody listen on 127.0.0.1</source>
        <translation>il sistema non permette a nessuno di restare in ascolto su 127.0.0.1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ModuleLoader</name>
    <message>
        <source>not named</source>
        <translation>non indicata</translation>
    </message>
    <message>
        <source>its layout is %1, the host&apos;s is %2</source>
        <translation>la sua disposizione è %1, quella dell&apos;host è %2</translation>
    </message>
    <message>
        <source>it is no plug-in</source>
        <translation>non è un plugin</translation>
    </message>
    <message>
        <source>its interface is &quot;%1&quot;</source>
        <translation>la sua interfaccia è «%1»</translation>
    </message>
    <message>
        <source>its object is of another class</source>
        <translation>il suo oggetto è di un&apos;altra classe</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Notice</name>
    <message>
        <source>{s}; the files come from the default server</source>
        <translation>{s}; i file vengono dal server principale</translation>
    </message>
    <message>
        <source>{s}; going on with what is known of build {d}</source>
        <translation>{s}; si prosegue con ciò che si sa della versione {d}</translation>
    </message>
    <message>
        <source>The build does not offer the language {s}; its files are left out until another one is chosen</source>
        <translation>La versione non offre la lingua {s}; i suoi file sono tralasciati finché non se ne sceglie un&apos;altra</translation>
    </message>
    <message>
        <source>{s}; the game keeps the realm list that it has</source>
        <translation>{s}; il gioco mantiene l&apos;elenco dei reami che ha</translation>
    </message>
    <message>
        <source>What starts the game without a server cannot be kept in {s}</source>
        <translation>Ciò che avvia il gioco senza server non può essere conservato in {s}</translation>
    </message>
    <message>
        <source>The folder {s} cannot be locked ({d})</source>
        <translation>La cartella {s} non può essere bloccata ({d})</translation>
    </message>
    <message>
        <source>let no other program work in it at the same time</source>
        <translation>non lasci che un altro programma vi lavori nello stesso momento</translation>
    </message>
    <message>
        <source>The game was found again in {s}; it was in {d} before</source>
        <translation>Il gioco è stato ritrovato in {s}; prima era in {d}</translation>
    </message>
    <message>
        <source>The game is not complete</source>
        <translation>Il gioco non è completo</translation>
    </message>
    <message>
        <source>run &quot;update&quot; if it does not work</source>
        <translation>esegua «update» se non funziona</translation>
    </message>
    <message>
        <source>The output of the game is not kept: {s} cannot be written ({d})</source>
        <translation>L&apos;output del gioco non è conservato: {s} non può essere scritto ({d})</translation>
    </message>
    <message>
        <source>The game was running already; the new one does not log in by itself</source>
        <translation>Il gioco era già in esecuzione; quello nuovo non accede da solo</translation>
    </message>
    <message>
        <source>The game does not log in by itself: {s} {d}</source>
        <translation>Il gioco non accede da solo: {s} {d}</translation>
    </message>
    <message>
        <source>The account name or the password holds characters that the login screen may misread</source>
        <translation>Il nome dell&apos;account o la password contiene caratteri che la schermata di accesso può leggere male</translation>
    </message>
    <message>
        <source>log in by hand if it does</source>
        <translation>acceda a mano se succede</translation>
    </message>
    <message>
        <source>The game was started and goes on running</source>
        <translation>Il gioco è stato avviato e resta in esecuzione</translation>
    </message>
    <message>
        <source>{s} runs as process {d}; waiting for its end</source>
        <translation>{s} è in esecuzione come processo {d}; se ne attende la fine</translation>
    </message>
    <message>
        <source>No password was given; the game does not log in by itself</source>
        <translation>Non è stata data alcuna password; il gioco non accede da solo</translation>
    </message>
    <message>
        <source>The remembered password cannot be read: {s}</source>
        <translation>La password memorizzata non può essere letta: {s}</translation>
    </message>
    <message>
        <source>The password is not remembered: {s}</source>
        <translation>La password non è memorizzata: {s}</translation>
    </message>
    <message>
        <source>The password is not forgotten: {s}</source>
        <translation>La password non è dimenticata: {s}</translation>
    </message>
    <message>
        <source>Nothing was deleted</source>
        <translation>Non è stato eliminato nulla</translation>
    </message>
    <message>
        <source>The download is no longer limited</source>
        <translation>Lo scaricamento non è più limitato</translation>
    </message>
    <message>
        <source>The download is now limited to {s}/s</source>
        <translation>Lo scaricamento è ora limitato a {s}/s</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Arresto in corso</translation>
    </message>
    <message>
        <source>press Ctrl-C again to stop at once</source>
        <translation>prema di nuovo Ctrl-C per fermare subito</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::OptionText</name>
    <message>
        <source>&quot;%1&quot; is none of: %2</source>
        <translation>«%1» non è nessuno di: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither true (yes, on, 1) nor false (no, off, 0)</source>
        <translation>«%1» non è né vero (true, yes, on, 1) né falso (false, no, off, 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no rate in bytes per second, such as 500k, 2M or 1.5MiB, or 0 for no limit</source>
        <translation>«%1» non è una velocità in byte al secondo, come 500k, 2M o 1.5MiB, o 0 per nessun limite</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time such as 90s, 10m or 2h, at most 500h, or 0 for ever</source>
        <translation>«%1» non è un tempo come 90s, 10m o 2h, al massimo 500h, o 0 per sempre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time above 0 such as 15s or 2m, at most 500h</source>
        <translation>«%1» non è un tempo maggiore di 0 come 15s o 2m, al massimo 500h</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no number from 1 to 64</source>
        <translation>«%1» non è un numero da 1 a 64</translation>
    </message>
    <message>
        <source>an address holds no user and no password: they belong in --content-user and &quot;config content-password&quot;, or in a netrc file</source>
        <translation>un indirizzo non contiene né utente né password: il loro posto è --content-user e «config content-password», o un file netrc</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no server address like http://HOST[:PORT]/</source>
        <translation>«%1» non è un indirizzo di server come http://HOST[:PORT]/</translation>
    </message>
    <message>
        <source>user and password of a proxy belong in the environment, such as all_proxy=http://USER:PASSWORD@HOST:PORT/</source>
        <translation>utente e password di un proxy vanno nell&apos;ambiente, come all_proxy=http://USER:PASSWORD@HOST:PORT/</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no proxy like [SCHEME://]HOST[:PORT], of the schemes http, https, socks4, socks4a, socks5 and socks5h</source>
        <translation>«%1» non è un proxy come [SCHEME://]HOST[:PORT], degli schemi http, https, socks4, socks4a, socks5 e socks5h</translation>
    </message>
    <message>
        <source>a user&apos;s name holds no colon: &quot;config content-password&quot; takes the password</source>
        <translation>il nome di un utente non contiene due punti: «config content-password» riceve la password</translation>
    </message>
    <message>
        <source>a quote in it does not end</source>
        <translation>una virgoletta non si chiude</translation>
    </message>
    <message>
        <source>it names no program</source>
        <translation>non nomina alcun programma</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a name nor an absolute path</source>
        <translation>«%1» non è né un nome né un percorso assoluto</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a public key nor a file that holds one</source>
        <translation>«%1» non è né una chiave pubblica né un file che ne contiene una</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 è una cartella, non un file</translation>
    </message>
    <message>
        <source>the file %1 cannot be read (%2)</source>
        <translation>il file %1 non può essere letto (%2)</translation>
    </message>
    <message>
        <source>the file %1 holds no certificate in PEM form</source>
        <translation>il file %1 non contiene alcun certificato in formato PEM</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PageCommand</name>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installa</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continua</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>A&amp;ggiorna</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Gioca</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>Ri&amp;prova</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>P&amp;ausa</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Ferma</translation>
    </message>
    <message>
        <source>&amp;Check files</source>
        <translation>&amp;Verifica i file</translation>
    </message>
    <message>
        <source>&amp;Repair</source>
        <translation>&amp;Ripara</translation>
    </message>
    <message>
        <source>Stop r&amp;epair</source>
        <translation>Ferma la rip&amp;arazione</translation>
    </message>
    <message>
        <source>Choose another &amp;folder…</source>
        <translation>Scegli un&apos;altra &amp;cartella…</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>Apri la car&amp;tella</translation>
    </message>
    <message>
        <source>Show &amp;files</source>
        <translation>Mostra i &amp;file</translation>
    </message>
    <message>
        <source>Show &amp;output</source>
        <translation>Mostra l&apos;&amp;output</translation>
    </message>
    <message>
        <source>Show &amp;log</source>
        <translation>Mostra il re&amp;gistro</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Cronologia</translation>
    </message>
    <message>
        <source>Copy &amp;diagnosis</source>
        <translation>Copia la &amp;diagnosi</translation>
    </message>
    <message>
        <source>La&amp;nguage</source>
        <translation>&amp;Lingua</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Impostazioni…</translation>
    </message>
    <message>
        <source>&amp;Uninstall…</source>
        <translation>Disi&amp;nstalla…</translation>
    </message>
    <message>
        <source>&amp;Account…</source>
        <translation>Acc&amp;ount…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PageMenu</name>
    <message>
        <source>The server is being asked…</source>
        <translation>Il server viene interrogato…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PlayJob</name>
    <message>
        <source>this system runs no program of its format</source>
        <translation>questo sistema non esegue programmi del suo formato</translation>
    </message>
    <message>
        <source>its interpreter %1 is missing</source>
        <translation>manca il suo interprete %1</translation>
    </message>
    <message>
        <source>what this system needs to run it is missing</source>
        <translation>a questo sistema manca ciò che serve per eseguirlo</translation>
    </message>
    <message>
        <source>its volume is mounted for no programs</source>
        <translation>il suo volume è montato senza il permesso di eseguire programmi</translation>
    </message>
    <message>
        <source>its interpreter %1 is no program that you may run</source>
        <translation>il suo interprete %1 non è un programma che Lei può eseguire</translation>
    </message>
    <message>
        <source>its permissions do not let you</source>
        <translation>i suoi permessi non Glielo consentono</translation>
    </message>
    <message>
        <source>it is no file</source>
        <translation>non è un file</translation>
    </message>
    <message>
        <source>there is no such program</source>
        <translation>il programma non esiste</translation>
    </message>
    <message>
        <source>cannot be copied</source>
        <translation>non può essere copiato</translation>
    </message>
    <message>
        <source>is missing</source>
        <translation>manca</translation>
    </message>
    <message>
        <source>; it said last: &quot;%1&quot;</source>
        <translation>; da ultimo ha detto: «%1»</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PrimaryAction</name>
    <message>
        <source>Installing</source>
        <translation>Installazione</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Aggiornamento</translation>
    </message>
    <message>
        <source>Repairing</source>
        <translation>Riparazione</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>Uninstalling</source>
        <translation>Disinstallazione</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Avvio</translation>
    </message>
    <message>
        <source>One moment</source>
        <translation>Un momento</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>In gioco</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In uso</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ProgressBox</name>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
    <message>
        <source>Rate of the last two minutes</source>
        <translation>Velocità degli ultimi due minuti</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ProgressTexts</name>
    <message>
        <source>checks %1/s</source>
        <translation>verifica %1/s</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>In pausa</translation>
    </message>
    <message>
        <source>Pausing…</source>
        <translation>Messa in pausa…</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 di %2</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>ancora %1</translation>
    </message>
    <message>
        <source>time left not known yet</source>
        <translation>tempo rimanente sconosciuto</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>File %1 di %2</translation>
    </message>
    <message>
        <source>Nothing has come from %1 for %2.</source>
        <translation>Da %1 non arriva nulla da %2.</translation>
    </message>
    <message>
        <source>Attempt %1 of %2</source>
        <translation>Tentativo %1 di %2</translation>
    </message>
    <message>
        <source>Attempt %1</source>
        <translation>Tentativo %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 %2 in %n second(s).</source>
        <translation>
            <numerusform>%1 %2 tra %n secondo.</numerusform>
            <numerusform>%1 %2 tra %n secondi.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2 is under way.</source>
        <translation>%1 %2 in corso.</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n secondo</numerusform>
            <numerusform>%n secondi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minuti</numerusform>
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
        <translation>ciò che differisce (non ne è stata chiesta la dimensione)</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Remedy</name>
    <message>
        <source>name the authority that its operator goes by in the settings, or tell the operator</source>
        <translation>indichi nelle impostazioni l&apos;autorità usata dal suo gestore, o avvisi il gestore</translation>
    </message>
    <message>
        <source>check which proxy the settings or the system name, then try again</source>
        <translation>controlli quale proxy indicano le impostazioni o il sistema, poi riprovi</translation>
    </message>
    <message>
        <source>go online once, and try again while its server answers</source>
        <translation>si colleghi una volta, e riprovi mentre il suo server risponde</translation>
    </message>
    <message>
        <source>check the network connection and try again; everything else is in place and kept</source>
        <translation>controlli la connessione di rete e riprovi; tutto il resto è a posto e conservato</translation>
    </message>
    <message>
        <source>try again; everything else is in place and kept</source>
        <translation>riprovi; tutto il resto è a posto e conservato</translation>
    </message>
    <message>
        <source>update it there, or agree that it shall be installed anew</source>
        <translation>lo aggiorni lì, o accetti che sia installato di nuovo</translation>
    </message>
    <message>
        <source>connect its drive, or choose the folder that it was moved to</source>
        <translation>colleghi il suo disco, o scelga la cartella in cui è stata spostata</translation>
    </message>
    <message>
        <source>choose an empty folder, or agree that the game shall go there</source>
        <translation>scelga una cartella vuota, o accetti che il gioco vada lì</translation>
    </message>
    <message>
        <source>connect the disk that it leads to, or put a link of your own, a folder or a file in its place; then repair the game; everything else is in place</source>
        <translation>colleghi il disco a cui porta, o metta al suo posto un collegamento Suo, una cartella o un file; poi ripari il gioco; tutto il resto è a posto</translation>
    </message>
    <message>
        <source>repair the game</source>
        <translation>ripari il gioco</translation>
    </message>
    <message>
        <source>change its permissions, repair the game, or name what runs it in the settings</source>
        <translation>ne cambi i permessi, ripari il gioco, o indichi nelle impostazioni ciò che lo esegue</translation>
    </message>
    <message>
        <source>install it, or name another one in the settings</source>
        <translation>lo installi, o ne indichi un altro nelle impostazioni</translation>
    </message>
    <message>
        <source>look there for the cause, or check the game&apos;s files</source>
        <translation>ne cerchi lì la causa, o verifichi i file del gioco</translation>
    </message>
    <message>
        <source>compare the key in the settings with the one that the publisher has made known</source>
        <translation>confronta la chiave delle impostazioni con quella resa nota dall&apos;editore</translation>
    </message>
    <message>
        <source>check the game&apos;s files, and repair it when a difference is found</source>
        <translation>controlla i file del gioco, e riparalo se si trova una differenza</translation>
    </message>
    <message>
        <source>update the game</source>
        <translation>aggiorni il gioco</translation>
    </message>
    <message>
        <source>an update goes on with it</source>
        <translation>un aggiornamento lo prosegue</translation>
    </message>
    <message>
        <source>correct it in the settings</source>
        <translation>la corregga nelle impostazioni</translation>
    </message>
    <message>
        <source>agree that they shall go</source>
        <translation>accetti che vengano eliminati</translation>
    </message>
    <message>
        <source>continue when you like; what has arrived is kept</source>
        <translation>prosegua quando vuole; ciò che è arrivato è conservato</translation>
    </message>
    <message>
        <source>Try a&amp;gain</source>
        <translation>Ripr&amp;ova</translation>
    </message>
    <message>
        <source>&amp;Get the update</source>
        <translation>Sc&amp;arica l&apos;aggiornamento</translation>
    </message>
    <message>
        <source>I&amp;nstall…</source>
        <translation>I&amp;nstalla…</translation>
    </message>
    <message>
        <source>G&amp;o on</source>
        <translation>P&amp;rosegui</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RoomCheck</name>
    <message>
        <source>%1 are free, %2 more are needed</source>
        <translation>%1 sono liberi, ne servono altri %2</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RunPhase</name>
    <message>
        <source>idle</source>
        <translation>inattivo</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>connessione</translation>
    </message>
    <message>
        <source>asking the mirrors</source>
        <translation>interrogazione dei mirror</translation>
    </message>
    <message>
        <source>comparing files</source>
        <translation>confronto dei file</translation>
    </message>
    <message>
        <source>verifying files</source>
        <translation>verifica dei file</translation>
    </message>
    <message>
        <source>waiting for permission to download</source>
        <translation>attesa del permesso di scaricare</translation>
    </message>
    <message>
        <source>waiting for the game to quit</source>
        <translation>attesa che il gioco si chiuda</translation>
    </message>
    <message>
        <source>waiting to try again</source>
        <translation>attesa di un nuovo tentativo</translation>
    </message>
    <message>
        <source>asking for file sizes</source>
        <translation>richiesta della dimensione dei file</translation>
    </message>
    <message>
        <source>downloading base files</source>
        <translation>scaricamento dei file di base</translation>
    </message>
    <message>
        <source>comparing streamed files</source>
        <translation>confronto dei file in secondo piano</translation>
    </message>
    <message>
        <source>downloading streamed files</source>
        <translation>scaricamento dei file in secondo piano</translation>
    </message>
    <message>
        <source>starting the game</source>
        <translation>avvio del gioco</translation>
    </message>
    <message>
        <source>suspended</source>
        <translation>sospeso</translation>
    </message>
    <message>
        <source>removing files</source>
        <translation>rimozione dei file</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>finito</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fallito</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RunText</name>
    <message>
        <source>The installation into %1 begins.</source>
        <translation>Inizia l&apos;installazione in %1.</translation>
    </message>
    <message>
        <source>The update begins.</source>
        <translation>Inizia l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>The repair begins.</source>
        <translation>Inizia la riparazione.</translation>
    </message>
    <message>
        <source>The check begins.</source>
        <translation>Inizia la verifica.</translation>
    </message>
    <message>
        <source>The game is being uninstalled.</source>
        <translation>Il gioco viene disinstallato.</translation>
    </message>
    <message>
        <source>The game is being started.</source>
        <translation>Il gioco viene avviato.</translation>
    </message>
    <message>
        <source>The game&apos;s language is being changed.</source>
        <translation>La lingua del gioco viene cambiata.</translation>
    </message>
    <message>
        <source>The servers are being asked.</source>
        <translation>I server vengono interrogati.</translation>
    </message>
    <message>
        <source>The game is complete: %1.</source>
        <translation>Il gioco è completo: %1.</translation>
    </message>
    <message>
        <source>The game is up to date: %1.</source>
        <translation>Il gioco è aggiornato: %1.</translation>
    </message>
    <message>
        <source>Every file of the game is right.</source>
        <translation>Tutti i file del gioco sono giusti.</translation>
    </message>
    <message>
        <source>The game is uninstalled.</source>
        <translation>Il gioco è disinstallato.</translation>
    </message>
    <message>
        <source>The game was started.</source>
        <translation>Il gioco è stato avviato.</translation>
    </message>
    <message>
        <source>The game&apos;s language is changed; an update fetches its files.</source>
        <translation>La lingua del gioco è cambiata; un aggiornamento ne scarica i file.</translation>
    </message>
    <message>
        <source>The servers have answered.</source>
        <translation>I server hanno risposto.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programma</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Lingua:</translation>
    </message>
    <message>
        <source>As the system</source>
        <translation>Come il sistema</translation>
    </message>
    <message>
        <source>Start &amp;minimised</source>
        <translation>Avvia ridotto a i&amp;cona</translation>
    </message>
    <message>
        <source>Go on in the &amp;tray when the window is closed</source>
        <translation>Continua nell&apos;area di notifica &amp;quando si chiude la finestra</translation>
    </message>
    <message>
        <source>This desktop has no tray.</source>
        <translation>Questo desktop non ha un&apos;area di notifica.</translation>
    </message>
    <message>
        <source>&amp;Notify me when a download has ended</source>
        <translation>Avvisami quando uno scaricamento è &amp;finito</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Scaricamenti</translation>
    </message>
    <message>
        <source>Content &amp;server:</source>
        <translation>&amp;Server dei contenuti:</translation>
    </message>
    <message>
        <source>C&amp;hannel:</source>
        <translation>Ca&amp;nale:</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Pubblicazione</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>Sviluppo</translation>
    </message>
    <message>
        <source>Trusted &amp;key:</source>
        <translation>Chiave a&amp;ttendibile:</translation>
    </message>
    <message>
        <source>none: signatures are not asked for</source>
        <translation>nessuna: non si richiedono firme</translation>
    </message>
    <message>
        <source>Limit the &amp;rate to:</source>
        <translation>Li&amp;mita la velocità a:</translation>
    </message>
    <message>
        <source> MiB/s</source>
        <translation> MiB/s</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>nessun limite</translation>
    </message>
    <message>
        <source>C&amp;onnections:</source>
        <translation>Conn&amp;essioni:</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>Sal&amp;va</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>A server is named like http://HOST/ or https://HOST:PORT/, without user and password.</source>
        <translation>Un server si indica come http://HOST/ o https://HOST:PORT/, senza utente né password.</translation>
    </message>
    <message>
        <source>The trusted key is neither a public key nor a file that holds one.</source>
        <translation>La chiave attendibile non è né una chiave pubblica né un file che ne contenga una.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsFile</name>
    <message>
        <source>it is no ordinary file</source>
        <translation>non è un file ordinario</translation>
    </message>
    <message>
        <source>line %1 is no setting</source>
        <translation>la riga %1 non è un&apos;impostazione</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsWriter</name>
    <message>
        <source>another program is writing it: %1</source>
        <translation>un altro programma lo sta scrivendo: %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TrayIcon</name>
    <message>
        <source>&amp;Show the window</source>
        <translation>&amp;Mostra la finestra</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continua</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Esci</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TroubleStrip</name>
    <message>
        <source>The server is silent</source>
        <translation>Il server tace</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>File</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>e %n altro</numerusform>
            <numerusform>e altri %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TrustJudge</name>
    <message>
        <source>there is no signature</source>
        <translation>non c&apos;è alcuna firma</translation>
    </message>
    <message>
        <source>what lies beside it is no signature</source>
        <translation>ciò che gli sta accanto non è una firma</translation>
    </message>
    <message>
        <source>by the key %1 instead of %2</source>
        <translation>dalla chiave %1 invece che da %2</translation>
    </message>
    <message>
        <source>the signature is of other bytes</source>
        <translation>la firma è di altri byte</translation>
    </message>
    <message>
        <source>it is of build %1, the version file names %2</source>
        <translation>è della versione %1, il file di versione indica %2</translation>
    </message>
    <message>
        <source>as &quot;%1&quot;</source>
        <translation>come «%1»</translation>
    </message>
    <message>
        <source>for the game %1</source>
        <translation>per il gioco %1</translation>
    </message>
    <message>
        <source>for the platform %1</source>
        <translation>per la piattaforma %1</translation>
    </message>
    <message>
        <source>for the channel %1</source>
        <translation>per il canale %1</translation>
    </message>
    <message>
        <source>since %1</source>
        <translation>da %1</translation>
    </message>
    <message>
        <source>number %1 after number %2</source>
        <translation>numero %1 dopo il numero %2</translation>
    </message>
    <message>
        <source>it is no new key</source>
        <translation>non è una chiave nuova</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no public key</source>
        <translation>«%1» non è una chiave pubblica</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::UninstallDialog</name>
    <message>
        <source>Uninstall %1</source>
        <translation>Disinstalla %1</translation>
    </message>
    <message>
        <source>&amp;Keep all files, and only forget the installation</source>
        <translation>&amp;Conserva tutti i file, e dimentica solo l&apos;installazione</translation>
    </message>
    <message>
        <source>Files that stay</source>
        <translation>File che restano</translation>
    </message>
    <message>
        <source>Progress of the removal</source>
        <translation>Avanzamento della rimozione</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>Ri&amp;prova</translation>
    </message>
    <message>
        <source>&amp;Uninstall</source>
        <translation>&amp;Disinstalla</translation>
    </message>
    <message>
        <source>&amp;Delete the game: %1</source>
        <translation>&amp;Elimina il gioco: %1</translation>
    </message>
    <message>
        <source>&amp;Delete the game&apos;s files</source>
        <translation>&amp;Elimina i file del gioco</translation>
    </message>
    <message>
        <source>What happens to the files of the game?</source>
        <translation>Che cosa succede ai file del gioco?</translation>
    </message>
    <message>
        <source>What belongs to the game is being found out…</source>
        <translation>Ricerca di ciò che appartiene al gioco…</translation>
    </message>
    <message numerus="yes">
        <source>These files are not of the game and &amp;stay (%n):</source>
        <translation>
            <numerusform>Questo file non è del gioco e &amp;resta (%n):</numerusform>
            <numerusform>Questi file non sono del gioco e &amp;restano (%n):</numerusform>
        </translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>C&amp;hiudi</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::UninstallJob</name>
    <message>
        <source> and %1 more</source>
        <translation> e altri %1</translation>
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
        <translation>In pausa</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>In gioco</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
</context>
</TS>
