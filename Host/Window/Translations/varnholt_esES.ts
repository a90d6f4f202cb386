<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>Varnholt::FileLock</name>
    <message>
        <source>it does not say which</source>
        <translation>no dice cuál</translation>
    </message>
    <message>
        <source>%1, process %2 on %3</source>
        <translation>%1, proceso %2 en %3</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::AccountPassword</name>
    <message>
        <source>the secret store gives no reason</source>
        <translation>el almacén de secretos no da ninguna razón</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ByteText</name>
    <message>
        <source>C</source>
        <extracomment>The language whose way to write numbers and units is used, such as &quot;fr&quot; or &quot;it&quot;</extracomment>
        <translation>es</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Desktop</name>
    <message>
        <source>In the settings file %1: %2.</source>
        <translation>En el archivo de ajustes %1: %2.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Failure</name>
    <message>
        <source>try again</source>
        <translation>inténtelo de nuevo</translation>
    </message>
    <message>
        <source>{s} is not installed</source>
        <translation>{s} no está instalado</translation>
    </message>
    <message>
        <source>install it first</source>
        <translation>instálelo primero</translation>
    </message>
    <message>
        <source>the build does not offer the language &quot;{s}&quot;</source>
        <translation>la versión no ofrece el idioma «{s}»</translation>
    </message>
    <message>
        <source>choose one of: {d}</source>
        <translation>elija entre: {d}</translation>
    </message>
    <message>
        <source>there is no module file {s}</source>
        <translation>no existe el archivo de módulo {s}</translation>
    </message>
    <message>
        <source>check its name, or install the module again</source>
        <translation>compruebe su nombre o vuelva a instalar el módulo</translation>
    </message>
    <message>
        <source>the file {s} is not a launcher module ({d})</source>
        <translation>el archivo {s} no es un módulo del lanzador ({d})</translation>
    </message>
    <message>
        <source>choose another module file</source>
        <translation>elija otro archivo de módulo</translation>
    </message>
    <message>
        <source>the module {s} cannot be loaded ({d})</source>
        <translation>el módulo {s} no se puede cargar ({d})</translation>
    </message>
    <message>
        <source>install what it lacks, or the module again</source>
        <translation>instale lo que le falta o vuelva a instalar el módulo</translation>
    </message>
    <message>
        <source>the module {s} is not loaded</source>
        <translation>el módulo {s} no está cargado</translation>
    </message>
    <message>
        <source>open the session first</source>
        <translation>abra primero la sesión</translation>
    </message>
    <message>
        <source>{s} is busy with another request</source>
        <translation>{s} está ocupado con otra petición</translation>
    </message>
    <message>
        <source>wait for its end, or interrupt it</source>
        <translation>espere a que termine o interrúmpala</translation>
    </message>
    <message>
        <source>{s} cannot be fetched ({d})</source>
        <translation>{s} no se puede descargar ({d})</translation>
    </message>
    <message>
        <source>check the network connection and the server&apos;s address, then try again</source>
        <translation>compruebe la conexión de red y la dirección del servidor e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>the server does not give {s} ({d})</source>
        <translation>el servidor no entrega {s} ({d})</translation>
    </message>
    <message>
        <source>check the server&apos;s address, or try again when the server is in order</source>
        <translation>compruebe la dirección del servidor o inténtelo de nuevo cuando el servidor funcione</translation>
    </message>
    <message>
        <source>nothing more arrives from {s} ({d})</source>
        <translation>ya no llega nada de {s} ({d})</translation>
    </message>
    <message>
        <source>check the network connection, then try again</source>
        <translation>compruebe la conexión de red e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>the server {s} cannot be trusted ({d})</source>
        <translation>no se puede confiar en el servidor {s} ({d})</translation>
    </message>
    <message>
        <source>name the authority that its operator goes by with --ca-file, or tell the operator</source>
        <translation>indique con --ca-file la autoridad que usa su operador, o avise al operador</translation>
    </message>
    <message>
        <source>check --proxy and the variables of the environment that name a proxy, then try again</source>
        <translation>compruebe --proxy y las variables de entorno que nombran un proxy e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>nothing is kept about {s} to go on with offline ({d})</source>
        <translation>no se conserva nada de {s} para continuar sin conexión ({d})</translation>
    </message>
    <message>
        <source>run &quot;update&quot; once while its server answers</source>
        <translation>ejecute «update» una vez mientras su servidor responda</translation>
    </message>
    <message>
        <source>what the server gives as {s} is not usable ({d})</source>
        <translation>lo que el servidor entrega como {s} no es utilizable ({d})</translation>
    </message>
    <message>
        <source>the build {s} holds no files for this platform</source>
        <translation>la versión {s} no contiene archivos para esta plataforma</translation>
    </message>
    <message>
        <source>ask who publishes it</source>
        <translation>pregunte a quien la publica</translation>
    </message>
    <message>
        <source>check the network connection and run &quot;update&quot;; everything else is in place and kept</source>
        <translation>compruebe la conexión de red y ejecute «update»; todo lo demás está en su sitio y se conserva</translation>
    </message>
    <message>
        <source>run &quot;update&quot; again; everything else is in place and kept</source>
        <translation>ejecute «update» de nuevo; todo lo demás está en su sitio y se conserva</translation>
    </message>
    <message>
        <source>the volume of {s} is too full ({d})</source>
        <translation>el volumen de {s} está demasiado lleno ({d})</translation>
    </message>
    <message>
        <source>free some space, then try again; what has arrived is kept</source>
        <translation>libere espacio e inténtelo de nuevo; lo que ha llegado se conserva</translation>
    </message>
    <message>
        <source>the game is already installed in {s}</source>
        <translation>el juego ya está instalado en {s}</translation>
    </message>
    <message>
        <source>update it there, or confirm (--yes) that it shall be installed anew</source>
        <translation>actualícelo allí, o confirme (--yes) que debe instalarse de nuevo</translation>
    </message>
    <message>
        <source>the installation folder {s} does not exist</source>
        <translation>la carpeta de instalación {s} no existe</translation>
    </message>
    <message>
        <source>connect its drive, or run &quot;install&quot; with the folder that it was moved to</source>
        <translation>conecte su disco, o ejecute «install» con la carpeta a la que se movió</translation>
    </message>
    <message>
        <source>{s} is a file, not a folder</source>
        <translation>{s} es un archivo, no una carpeta</translation>
    </message>
    <message>
        <source>choose another folder</source>
        <translation>elija otra carpeta</translation>
    </message>
    <message>
        <source>{s} is no folder for a game ({d})</source>
        <translation>{s} no es una carpeta para un juego ({d})</translation>
    </message>
    <message>
        <source>choose a folder of its own</source>
        <translation>elija una carpeta propia para él</translation>
    </message>
    <message>
        <source>the folder {s} holds other files</source>
        <translation>la carpeta {s} contiene otros archivos</translation>
    </message>
    <message>
        <source>choose an empty folder, or confirm (--yes) that the game shall go there</source>
        <translation>elija una carpeta vacía, o confirme (--yes) que el juego debe ir ahí</translation>
    </message>
    <message>
        <source>the folder {s} cannot be written ({d})</source>
        <translation>no se puede escribir en la carpeta {s} ({d})</translation>
    </message>
    <message>
        <source>change its permissions or choose another folder</source>
        <translation>cambie sus permisos o elija otra carpeta</translation>
    </message>
    <message>
        <source>a folder stands where the file {s} belongs</source>
        <translation>hay una carpeta en el lugar del archivo {s}</translation>
    </message>
    <message>
        <source>move that folder away, then try again</source>
        <translation>mueva esa carpeta e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>the file {s} cannot be written ({d})</source>
        <translation>no se puede escribir el archivo {s} ({d})</translation>
    </message>
    <message>
        <source>remove what stands in its way or change the permissions, then try again</source>
        <translation>quite lo que estorba o cambie los permisos e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>the symbolic link {s} is not followed, to {d}</source>
        <translation>no se sigue el enlace simbólico {s}, a {d}</translation>
    </message>
    <message>
        <source>connect the disk that it leads to, or put a link of your own, a folder or a file in its place; then run &quot;repair&quot;; everything else is in place</source>
        <translation>conecte el disco al que lleva, o ponga en su lugar un enlace propio, una carpeta o un archivo; después ejecute «repair»; todo lo demás está en su sitio</translation>
    </message>
    <message>
        <source>the settings file {s} cannot be read ({d})</source>
        <translation>no se puede leer el archivo de ajustes {s} ({d})</translation>
    </message>
    <message>
        <source>correct it or its permissions, or choose another file</source>
        <translation>corríjalo, o sus permisos, o elija otro archivo</translation>
    </message>
    <message>
        <source>the settings file {s} cannot be written ({d})</source>
        <translation>no se puede escribir el archivo de ajustes {s} ({d})</translation>
    </message>
    <message>
        <source>change its permissions or choose another file</source>
        <translation>cambie sus permisos o elija otro archivo</translation>
    </message>
    <message>
        <source>another program works in the folder {s} ({d})</source>
        <translation>otro programa trabaja en la carpeta {s} ({d})</translation>
    </message>
    <message>
        <source>wait for it to end, then try again</source>
        <translation>espere a que termine e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>the game in {s} is running</source>
        <translation>el juego de {s} está en marcha</translation>
    </message>
    <message>
        <source>quit it, then try again</source>
        <translation>ciérrelo e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>the build {s} names no program to start</source>
        <translation>la versión {s} no indica ningún programa que iniciar</translation>
    </message>
    <message>
        <source>the game cannot be started: {s} is missing</source>
        <translation>no se puede iniciar el juego: falta {s}</translation>
    </message>
    <message>
        <source>run &quot;repair&quot;</source>
        <translation>ejecute «repair»</translation>
    </message>
    <message>
        <source>the game cannot be started: {s} is no program that you may run ({d})</source>
        <translation>no se puede iniciar el juego: {s} no es un programa que usted pueda ejecutar ({d})</translation>
    </message>
    <message>
        <source>change its permissions, run &quot;repair&quot;, or name what runs it with --wrapper</source>
        <translation>cambie sus permisos, ejecute «repair», o indique con --wrapper lo que lo ejecuta</translation>
    </message>
    <message>
        <source>the wrapper {s} cannot be started ({d})</source>
        <translation>no se puede iniciar el programa envolvente {s} ({d})</translation>
    </message>
    <message>
        <source>install it, or name another one with --wrapper</source>
        <translation>instálelo, o indique otro con --wrapper</translation>
    </message>
    <message>
        <source>the game has ended with an error ({d}), its output is in {s}</source>
        <translation>el juego ha terminado con un error ({d}), su salida está en {s}</translation>
    </message>
    <message>
        <source>look there for the cause, or run &quot;verify&quot;</source>
        <translation>busque ahí la causa, o ejecute «verify»</translation>
    </message>
    <message>
        <source>the game is uninstalled, but files remain in {s}: {d}</source>
        <translation>el juego está desinstalado, pero quedan archivos en {s}: {d}</translation>
    </message>
    <message>
        <source>remove them by hand</source>
        <translation>bórrelos a mano</translation>
    </message>
    <message>
        <source>an update to build {d} fetches {s}</source>
        <translation>una actualización a la versión {d} descarga {s}</translation>
    </message>
    <message>
        <source>run &quot;update&quot;</source>
        <translation>ejecute «update»</translation>
    </message>
    <message>
        <source>the game differs from build {d} in {s}</source>
        <translation>el juego difiere de la versión {d} en {s}</translation>
    </message>
    <message>
        <source>{s} servers are not in order ({d})</source>
        <translation>{s} servidores no están en orden ({d})</translation>
    </message>
    <message>
        <source>tell who runs them</source>
        <translation>avise a quien los gestiona</translation>
    </message>
    <message>
        <source>no download is under way with the settings {s}</source>
        <translation>no hay ninguna descarga en curso con los ajustes {s}</translation>
    </message>
    <message>
        <source>start one first</source>
        <translation>inicie una primero</translation>
    </message>
    <message>
        <source>the program that downloads into {s} has ended without a word</source>
        <translation>el programa que descarga en {s} ha terminado sin decir nada</translation>
    </message>
    <message>
        <source>&quot;update&quot; goes on with the download</source>
        <translation>«update» continúa la descarga</translation>
    </message>
    <message>
        <source>there is no setting &quot;{s}&quot;</source>
        <translation>no hay ningún ajuste «{s}»</translation>
    </message>
    <message>
        <source>the setting &quot;{s}&quot; is not usable: {d}</source>
        <translation>el ajuste «{s}» no es utilizable: {d}</translation>
    </message>
    <message>
        <source>&quot;varnholt-host --help&quot; tells what it can be</source>
        <translation>«varnholt-host --help» dice lo que puede ser</translation>
    </message>
    <message>
        <source>the files in {s} are deleted only when that is confirmed</source>
        <translation>los archivos de {s} se borran solo si se confirma</translation>
    </message>
    <message>
        <source>add --yes</source>
        <translation>añada --yes</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrumpido</translation>
    </message>
    <message>
        <source>give the same command again to go on; what has arrived is kept</source>
        <translation>repita la misma orden para continuar; lo que ha llegado se conserva</translation>
    </message>
    <message>
        <source>cause unknown</source>
        <translation>causa desconocida</translation>
    </message>
    <message>
        <source>{s} is not signed ({d})</source>
        <translation>{s} no está firmado ({d})</translation>
    </message>
    <message>
        <source>try another network, or ask who publishes the game; without a signature nobody vouches for it</source>
        <translation>pruebe otra red, o pregunte a quien publica el juego; sin firma nadie responde de él</translation>
    </message>
    <message>
        <source>{s} is not what its publisher has signed ({d})</source>
        <translation>{s} no es lo que firmó su editor ({d})</translation>
    </message>
    <message>
        <source>try another network, or tell who publishes the game: somebody has changed it</source>
        <translation>pruebe otra red, o avise a quien publica el juego: alguien lo ha cambiado</translation>
    </message>
    <message>
        <source>{s} is signed by somebody else ({d})</source>
        <translation>{s} está firmado por otra persona ({d})</translation>
    </message>
    <message>
        <source>compare the key of --trust-key with the one that the publisher has made known</source>
        <translation>compare la clave de --trust-key con la que ha dado a conocer el editor</translation>
    </message>
    <message>
        <source>{s} is signed as something else ({d})</source>
        <translation>{s} está firmado como otra cosa ({d})</translation>
    </message>
    <message>
        <source>check the server&apos;s address, or tell who publishes the game</source>
        <translation>compruebe la dirección del servidor, o avise a quien publica el juego</translation>
    </message>
    <message>
        <source>{s} is older than what was seen before ({d})</source>
        <translation>{s} es más antiguo que lo visto antes ({d})</translation>
    </message>
    <message>
        <source>try another network, or ask the publisher to sign anew what is in force</source>
        <translation>pruebe otra red, o pida al editor que firme de nuevo lo que está en vigor</translation>
    </message>
    <message>
        <source>{s} is not valid any more ({d})</source>
        <translation>{s} ya no es válido ({d})</translation>
    </message>
    <message>
        <source>check this computer&apos;s clock, try another network, or ask the publisher to sign anew</source>
        <translation>compruebe el reloj de este equipo, pruebe otra red, o pida al editor que firme de nuevo</translation>
    </message>
    <message>
        <source>{s} is not the manifest of the current build ({d})</source>
        <translation>{s} no es el manifiesto de la versión actual ({d})</translation>
    </message>
    <message>
        <source>try again, or tell who publishes the game</source>
        <translation>inténtelo de nuevo, o avise a quien publica el juego</translation>
    </message>
    <message>
        <source>the game in {s} is not known to be what its publisher has signed</source>
        <translation>no se sabe si el juego de {s} es lo que firmó su editor</translation>
    </message>
    <message>
        <source>run &quot;verify&quot;, or &quot;repair&quot; when that finds a difference</source>
        <translation>ejecute «verify», o «repair» si encuentra una diferencia</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FetchFailure</name>
    <message>
        <source>it is damaged, or a page of another kind</source>
        <translation>está dañado, o es una página de otro tipo</translation>
    </message>
    <message>
        <source>HTTP status {d}</source>
        <translation>estado HTTP {d}</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>conexión rechazada</translation>
    </message>
    <message>
        <source>no way to the host</source>
        <translation>no hay camino hasta el servidor</translation>
    </message>
    <message>
        <source>no connection</source>
        <translation>sin conexión</translation>
    </message>
    <message>
        <source>host not found</source>
        <translation>no se encuentra el servidor</translation>
    </message>
    <message>
        <source>the proxy&apos;s host is not found</source>
        <translation>no se encuentra el servidor del proxy</translation>
    </message>
    <message>
        <source>the proxy answers with HTTP status {d}</source>
        <translation>el proxy responde con el estado HTTP {d}</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>sin respuesta a tiempo</translation>
    </message>
    <message>
        <source>nobody is asked</source>
        <translation>no se pregunta a nadie</translation>
    </message>
    <message>
        <source>connection closed before the end</source>
        <translation>conexión cerrada antes del final</translation>
    </message>
    <message>
        <source>certificate not trusted: {d}</source>
        <translation>certificado no fiable: {d}</translation>
    </message>
    <message>
        <source>certificate not trusted: it is of another host&apos;s name</source>
        <translation>certificado no fiable: está a nombre de otro servidor</translation>
    </message>
    <message>
        <source>redirected too often</source>
        <translation>redirigido demasiadas veces</translation>
    </message>
    <message>
        <source>redirected to an address of another kind</source>
        <translation>redirigido a una dirección de otro tipo</translation>
    </message>
    <message>
        <source>endless headers</source>
        <translation>cabeceras sin fin</translation>
    </message>
    <message>
        <source>it is another part than was asked for</source>
        <translation>es otra parte que la pedida</translation>
    </message>
    <message>
        <source>it is packed, which nobody has asked for</source>
        <translation>está comprimido, y nadie lo ha pedido</translation>
    </message>
    <message>
        <source>its parts are those of something packed</source>
        <translation>sus partes son las de algo comprimido</translation>
    </message>
    <message>
        <source>its length is not the one that was told before</source>
        <translation>su longitud no es la que se anunció antes</translation>
    </message>
    <message>
        <source>it is larger than such a file can be</source>
        <translation>es más grande de lo que un archivo así puede ser</translation>
    </message>
    <message>
        <source>it gives more than was asked for</source>
        <translation>da más de lo que se ha pedido</translation>
    </message>
    <message>
        <source>it is no list of hosts</source>
        <translation>no es una lista de servidores</translation>
    </message>
    <message>
        <source>the proxy {s} cannot be reached: {d}</source>
        <translation>no se puede llegar al proxy {s}: {d}</translation>
    </message>
    <message>
        <source>redirected to {s}: {d}</source>
        <translation>redirigido a {s}: {d}</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FileAmount</name>
    <message>
        <source>1 file</source>
        <translation>1 archivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
    <message>
        <source>%1 (at least %2)</source>
        <translation>%1 (al menos %2)</translation>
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
        <translation>no se pudo descargar el archivo %1</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>%1 files could not be fetched: %2</source>
        <translation>no se pudieron descargar %1 archivos: %2</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>what the server gave is not what the build announces</source>
        <translation>lo que entregó el servidor no es lo que anuncia la versión</translation>
    </message>
    <message>
        <source>the old file cannot be replaced</source>
        <translation>no se puede reemplazar el archivo antiguo</translation>
    </message>
    <message>
        <source>a folder stands at %1</source>
        <translation>hay una carpeta en %1</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>no se puede abrir %1</translation>
    </message>
    <message>
        <source>%1 is no folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FolderAdvice</name>
    <message>
        <source>This is a file. Choose a folder.</source>
        <translation>Esto es un archivo. Elija una carpeta.</translation>
    </message>
    <message>
        <source>A game needs a folder of its own: %1.</source>
        <translation>Un juego necesita una carpeta propia: %1.</translation>
    </message>
    <message>
        <source>You cannot write here: %1.</source>
        <translation>No puede escribir aquí: %1.</translation>
    </message>
    <message>
        <source>The folder is not empty. The game would lie among the files that are there.</source>
        <translation>La carpeta no está vacía. El juego quedaría entre los archivos que hay en ella.</translation>
    </message>
    <message>
        <source>The game is already installed in %1. Its files stay there, but only those here will be kept up to date.</source>
        <translation>El juego ya está instalado en %1. Sus archivos se quedan allí, pero solo se mantendrán al día los de aquí.</translation>
    </message>
    <message>
        <source>There is too little room: %1.</source>
        <translation>No hay espacio suficiente: %1.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::FolderCheck</name>
    <message>
        <source>it is the root</source>
        <translation>es la raíz</translation>
    </message>
    <message>
        <source>it is your home folder</source>
        <translation>es su carpeta personal</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GameController</name>
    <message>
        <source>%1 is being worked on. Stop that, or wait for its end, before you choose another game.</source>
        <translation>Se está trabajando en %1. Deténgalo o espere a que termine antes de elegir otro juego.</translation>
    </message>
    <message>
        <source>The game runs.</source>
        <translation>El juego está en marcha.</translation>
    </message>
    <message>
        <source>The game has ended.</source>
        <translation>El juego ha terminado.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GamePage</name>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::GameProcess</name>
    <message>
        <source>signal %1, %2</source>
        <translation>señal %1, %2</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>código de salida %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::IdleText</name>
    <message>
        <source>Another program is at work here</source>
        <translation>Otro programa trabaja aquí</translation>
    </message>
    <message>
        <source>The game&apos;s module cannot be used</source>
        <translation>El módulo del juego no se puede usar</translation>
    </message>
    <message>
        <source>The game runs; downloads wait until it has ended</source>
        <translation>El juego está en marcha; las descargas esperan a que termine</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>Abriendo…</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>No instalado</translation>
    </message>
    <message>
        <source>The folder %1 is not there</source>
        <translation>La carpeta %1 no está</translation>
    </message>
    <message>
        <source>Not complete yet</source>
        <translation>Aún incompleto</translation>
    </message>
    <message numerus="yes">
        <source>Not complete yet: %n file(s) to come</source>
        <translation>
            <numerusform>Aún incompleto: falta %n archivo</numerusform>
            <numerusform>Aún incompleto: faltan %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>An update is there</source>
        <translation>Hay una actualización</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Instalado</translation>
    </message>
    <message>
        <source>Complete · build %1</source>
        <translation>Completo · versión %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::InstallDialog</name>
    <message>
        <source>Install %1</source>
        <translation>Instalar %1</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>&amp;Carpeta:</translation>
    </message>
    <message>
        <source>Folder of the game</source>
        <translation>Carpeta del juego</translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation>&amp;Elegir…</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>I&amp;dioma:</translation>
    </message>
    <message>
        <source>Language of the game</source>
        <translation>Idioma del juego</translation>
    </message>
    <message>
        <source>To download:</source>
        <translation>Por descargar:</translation>
    </message>
    <message>
        <source>Free now:</source>
        <translation>Libre ahora:</translation>
    </message>
    <message>
        <source>Free afterwards:</source>
        <translation>Libre después:</translation>
    </message>
    <message>
        <source>Install here &amp;all the same</source>
        <translation>Instalar aquí de &amp;todos modos</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>&amp;Reintentar</translation>
    </message>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Instalar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>C&amp;ancelar</translation>
    </message>
    <message>
        <source>Folder for %1</source>
        <translation>Carpeta para %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <source>&amp;Use the folder &quot;%1&quot; inside</source>
        <translation>&amp;Usar la carpeta «%1» que va dentro</translation>
    </message>
    <message>
        <source>being found out…</source>
        <translation>averiguando…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::InstallJob</name>
    <message>
        <source>it cannot be created</source>
        <translation>no se puede crear</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Job</name>
    <message>
        <source>it names no build</source>
        <translation>no nombra ninguna versión</translation>
    </message>
    <message>
        <source>this command asks servers</source>
        <translation>esta orden pregunta a servidores</translation>
    </message>
    <message>
        <source>%1 holds no build</source>
        <translation>%1 no contiene ninguna versión</translation>
    </message>
    <message>
        <source>The list of mirrors is damaged</source>
        <translation>La lista de espejos está dañada</translation>
    </message>
    <message>
        <source>No server is asked</source>
        <translation>No se pregunta a ningún servidor</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>sin respuesta a tiempo</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::LoginDialog</name>
    <message>
        <source>Play %1</source>
        <translation>Jugar a %1</translation>
    </message>
    <message>
        <source>With account and password the game logs in by itself.</source>
        <translation>Con cuenta y contraseña el juego inicia la sesión por sí solo.</translation>
    </message>
    <message>
        <source>&amp;Account:</source>
        <translation>&amp;Cuenta:</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>C&amp;ontraseña:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>&amp;Remember, and do not ask again</source>
        <translation>&amp;Recordar, y no volver a preguntar</translation>
    </message>
    <message>
        <source>The password is kept in the desktop&apos;s secret store, and nowhere else.</source>
        <translation>La contraseña se guarda en el almacén de secretos del escritorio, y en ningún otro sitio.</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jugar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>C&amp;ancelar</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>recordada</translation>
    </message>
    <message>
        <source>Play with&amp;out logging in</source>
        <translation>Jugar &amp;sin iniciar sesión</translation>
    </message>
    <message>
        <source>&amp;Forget</source>
        <translation>Ol&amp;vidar</translation>
    </message>
    <message>
        <source>Account and password are not remembered any more.</source>
        <translation>La cuenta y la contraseña ya no se recuerdan.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::MainWindow</name>
    <message>
        <source>Games</source>
        <translation>Juegos</translation>
    </message>
    <message>
        <source>Looking for games…</source>
        <translation>Buscando juegos…</translation>
    </message>
    <message>
        <source>There is no game yet.</source>
        <translation>Todavía no hay ningún juego.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::MirrorsJob</name>
    <message>
        <source>its manifest is not the default server&apos;s</source>
        <translation>su manifiesto no es el del servidor principal</translation>
    </message>
    <message>
        <source>it answers a range with status %1</source>
        <translation>responde a un rango con el estado %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ModuleHost</name>
    <message>
        <source>another session of this program uses a module</source>
        <translation>otra sesión de este programa usa un módulo</translation>
    </message>
    <message>
        <source>the start</source>
        <translation>el inicio</translation>
    </message>
    <message>
        <source>the system lets nobody listen on 127.0.0.1</source>
        <translation>el sistema no deja a nadie escuchar en 127.0.0.1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ModuleLoader</name>
    <message>
        <source>not named</source>
        <translation>no nombrada</translation>
    </message>
    <message>
        <source>its layout is %1, the host&apos;s is %2</source>
        <translation>su disposición es %1, la del anfitrión es %2</translation>
    </message>
    <message>
        <source>it is no plug-in</source>
        <translation>no es un complemento</translation>
    </message>
    <message>
        <source>its interface is &quot;%1&quot;</source>
        <translation>su interfaz es «%1»</translation>
    </message>
    <message>
        <source>its object is of another class</source>
        <translation>su objeto es de otra clase</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Notice</name>
    <message>
        <source>{s}; the files come from the default server</source>
        <translation>{s}; los archivos vienen del servidor principal</translation>
    </message>
    <message>
        <source>{s}; going on with what is known of build {d}</source>
        <translation>{s}; se continúa con lo que se sabe de la versión {d}</translation>
    </message>
    <message>
        <source>The build does not offer the language {s}; its files are left out until another one is chosen</source>
        <translation>La versión no ofrece el idioma {s}; sus archivos se omiten hasta que se elija otro</translation>
    </message>
    <message>
        <source>{s}; the game keeps the realm list that it has</source>
        <translation>{s}; el juego conserva la lista de reinos que tiene</translation>
    </message>
    <message>
        <source>What starts the game without a server cannot be kept in {s}</source>
        <translation>Lo que inicia el juego sin servidor no se puede guardar en {s}</translation>
    </message>
    <message>
        <source>The folder {s} cannot be locked ({d})</source>
        <translation>No se puede bloquear la carpeta {s} ({d})</translation>
    </message>
    <message>
        <source>let no other program work in it at the same time</source>
        <translation>no deje que otro programa trabaje en ella al mismo tiempo</translation>
    </message>
    <message>
        <source>The game was found again in {s}; it was in {d} before</source>
        <translation>El juego se ha encontrado de nuevo en {s}; antes estaba en {d}</translation>
    </message>
    <message>
        <source>The game is not complete</source>
        <translation>El juego no está completo</translation>
    </message>
    <message>
        <source>run &quot;update&quot; if it does not work</source>
        <translation>ejecute «update» si no funciona</translation>
    </message>
    <message>
        <source>The output of the game is not kept: {s} cannot be written ({d})</source>
        <translation>La salida del juego no se guarda: no se puede escribir {s} ({d})</translation>
    </message>
    <message>
        <source>The game was running already; the new one does not log in by itself</source>
        <translation>El juego ya estaba en marcha; el nuevo no inicia la sesión por sí solo</translation>
    </message>
    <message>
        <source>The game does not log in by itself: {s} {d}</source>
        <translation>El juego no inicia la sesión por sí solo: {s} {d}</translation>
    </message>
    <message>
        <source>The account name or the password holds characters that the login screen may misread</source>
        <translation>El nombre de la cuenta o la contraseña contiene caracteres que la pantalla de inicio de sesión puede leer mal</translation>
    </message>
    <message>
        <source>log in by hand if it does</source>
        <translation>inicie la sesión a mano si ocurre</translation>
    </message>
    <message>
        <source>The game was started and goes on running</source>
        <translation>El juego se ha iniciado y sigue en marcha</translation>
    </message>
    <message>
        <source>{s} runs as process {d}; waiting for its end</source>
        <translation>{s} se ejecuta como proceso {d}; se espera a que termine</translation>
    </message>
    <message>
        <source>No password was given; the game does not log in by itself</source>
        <translation>No se ha dado ninguna contraseña; el juego no inicia la sesión por sí solo</translation>
    </message>
    <message>
        <source>The remembered password cannot be read: {s}</source>
        <translation>No se puede leer la contraseña recordada: {s}</translation>
    </message>
    <message>
        <source>The password is not remembered: {s}</source>
        <translation>La contraseña no se recuerda: {s}</translation>
    </message>
    <message>
        <source>The password is not forgotten: {s}</source>
        <translation>La contraseña no se olvida: {s}</translation>
    </message>
    <message>
        <source>Nothing was deleted</source>
        <translation>No se ha borrado nada</translation>
    </message>
    <message>
        <source>The download is no longer limited</source>
        <translation>La descarga ya no está limitada</translation>
    </message>
    <message>
        <source>The download is now limited to {s}/s</source>
        <translation>La descarga está ahora limitada a {s}/s</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Deteniendo</translation>
    </message>
    <message>
        <source>press Ctrl-C again to stop at once</source>
        <translation>pulse otra vez Ctrl-C para detener al instante</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::OptionText</name>
    <message>
        <source>&quot;%1&quot; is none of: %2</source>
        <translation>«%1» no es ninguno de: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither true (yes, on, 1) nor false (no, off, 0)</source>
        <translation>«%1» no es ni verdadero (true, yes, on, 1) ni falso (false, no, off, 0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no rate in bytes per second, such as 500k, 2M or 1.5MiB, or 0 for no limit</source>
        <translation>«%1» no es una velocidad en bytes por segundo, como 500k, 2M o 1.5MiB, o 0 para ningún límite</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time such as 90s, 10m or 2h, at most 500h, or 0 for ever</source>
        <translation>«%1» no es un tiempo como 90s, 10m o 2h, como mucho 500h, o 0 para siempre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time above 0 such as 15s or 2m, at most 500h</source>
        <translation>«%1» no es un tiempo mayor que 0 como 15s o 2m, como mucho 500h</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no number from 1 to 64</source>
        <translation>«%1» no es un número de 1 a 64</translation>
    </message>
    <message>
        <source>an address holds no user and no password: they belong in --content-user and &quot;config content-password&quot;, or in a netrc file</source>
        <translation>una dirección no contiene ni usuario ni contraseña: su sitio es --content-user y «config content-password», o un archivo netrc</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no server address like http://HOST[:PORT]/</source>
        <translation>«%1» no es una dirección de servidor como http://HOST[:PORT]/</translation>
    </message>
    <message>
        <source>user and password of a proxy belong in the environment, such as all_proxy=http://USER:PASSWORD@HOST:PORT/</source>
        <translation>el usuario y la contraseña de un proxy van en el entorno, como all_proxy=http://USER:PASSWORD@HOST:PORT/</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no proxy like [SCHEME://]HOST[:PORT], of the schemes http, https, socks4, socks4a, socks5 and socks5h</source>
        <translation>«%1» no es un proxy como [SCHEME://]HOST[:PORT], de los esquemas http, https, socks4, socks4a, socks5 y socks5h</translation>
    </message>
    <message>
        <source>a user&apos;s name holds no colon: &quot;config content-password&quot; takes the password</source>
        <translation>el nombre de un usuario no contiene dos puntos: «config content-password» recibe la contraseña</translation>
    </message>
    <message>
        <source>a quote in it does not end</source>
        <translation>unas comillas no se cierran</translation>
    </message>
    <message>
        <source>it names no program</source>
        <translation>no nombra ningún programa</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a name nor an absolute path</source>
        <translation>«%1» no es ni un nombre ni una ruta absoluta</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a public key nor a file that holds one</source>
        <translation>«%1» no es ni una clave pública ni un archivo que contenga una</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 es una carpeta, no un archivo</translation>
    </message>
    <message>
        <source>the file %1 cannot be read (%2)</source>
        <translation>el archivo %1 no se puede leer (%2)</translation>
    </message>
    <message>
        <source>the file %1 holds no certificate in PEM form</source>
        <translation>el archivo %1 no contiene ningún certificado en formato PEM</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PageCommand</name>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Instalar</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>Act&amp;ualizar</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jugar</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>&amp;Reintentar</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>P&amp;ausa</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>&amp;Check files</source>
        <translation>Comprobar los &amp;archivos</translation>
    </message>
    <message>
        <source>&amp;Repair</source>
        <translation>Re&amp;parar</translation>
    </message>
    <message>
        <source>Stop r&amp;epair</source>
        <translation>Detener la r&amp;eparación</translation>
    </message>
    <message>
        <source>Choose another &amp;folder…</source>
        <translation>Elegir otra &amp;carpeta…</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>Abrir la &amp;carpeta</translation>
    </message>
    <message>
        <source>Show &amp;files</source>
        <translation>Mostrar los arc&amp;hivos</translation>
    </message>
    <message>
        <source>Show &amp;output</source>
        <translation>Mostrar la &amp;salida</translation>
    </message>
    <message>
        <source>Show &amp;log</source>
        <translation>Mostrar el &amp;registro</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historial</translation>
    </message>
    <message>
        <source>Copy &amp;diagnosis</source>
        <translation>Copiar el dia&amp;gnóstico</translation>
    </message>
    <message>
        <source>La&amp;nguage</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>A&amp;justes…</translation>
    </message>
    <message>
        <source>&amp;Uninstall…</source>
        <translation>Desi&amp;nstalar…</translation>
    </message>
    <message>
        <source>&amp;Account…</source>
        <translation>C&amp;uenta…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PageMenu</name>
    <message>
        <source>The server is being asked…</source>
        <translation>Se está preguntando al servidor…</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PlayJob</name>
    <message>
        <source>this system runs no program of its format</source>
        <translation>este sistema no ejecuta programas de su formato</translation>
    </message>
    <message>
        <source>its interpreter %1 is missing</source>
        <translation>falta su intérprete %1</translation>
    </message>
    <message>
        <source>what this system needs to run it is missing</source>
        <translation>a este sistema le falta lo necesario para ejecutarlo</translation>
    </message>
    <message>
        <source>its volume is mounted for no programs</source>
        <translation>su volumen está montado sin permiso para ejecutar programas</translation>
    </message>
    <message>
        <source>its interpreter %1 is no program that you may run</source>
        <translation>su intérprete %1 no es un programa que usted pueda ejecutar</translation>
    </message>
    <message>
        <source>its permissions do not let you</source>
        <translation>sus permisos no se lo permiten</translation>
    </message>
    <message>
        <source>it is no file</source>
        <translation>no es un archivo</translation>
    </message>
    <message>
        <source>there is no such program</source>
        <translation>no existe tal programa</translation>
    </message>
    <message>
        <source>cannot be copied</source>
        <translation>no se puede copiar</translation>
    </message>
    <message>
        <source>is missing</source>
        <translation>falta</translation>
    </message>
    <message>
        <source>; it said last: &quot;%1&quot;</source>
        <translation>; lo último que dijo: «%1»</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::PrimaryAction</name>
    <message>
        <source>Installing</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Actualizando</translation>
    </message>
    <message>
        <source>Repairing</source>
        <translation>Reparando</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Comprobando</translation>
    </message>
    <message>
        <source>Uninstalling</source>
        <translation>Desinstalando</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Iniciando</translation>
    </message>
    <message>
        <source>One moment</source>
        <translation>Un momento</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Jugando</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En uso</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ProgressBox</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Rate of the last two minutes</source>
        <translation>Velocidad de los dos últimos minutos</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::ProgressTexts</name>
    <message>
        <source>checks %1/s</source>
        <translation>comprueba %1/s</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Pausing…</source>
        <translation>Pausando…</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>quedan %1</translation>
    </message>
    <message>
        <source>time left not known yet</source>
        <translation>tiempo restante desconocido</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Archivo %1 de %2</translation>
    </message>
    <message>
        <source>Nothing has come from %1 for %2.</source>
        <translation>No ha llegado nada de %1 desde hace %2.</translation>
    </message>
    <message>
        <source>Attempt %1 of %2</source>
        <translation>Intento %1 de %2</translation>
    </message>
    <message>
        <source>Attempt %1</source>
        <translation>Intento %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 %2 in %n second(s).</source>
        <translation>
            <numerusform>%1 %2 dentro de %n segundo.</numerusform>
            <numerusform>%1 %2 dentro de %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2 is under way.</source>
        <translation>%1 %2 en curso.</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n segundo</numerusform>
            <numerusform>%n segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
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
        <translation>lo que difiere (no se ha preguntado su tamaño)</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::Remedy</name>
    <message>
        <source>name the authority that its operator goes by in the settings, or tell the operator</source>
        <translation>indique en los ajustes la autoridad que usa su operador, o avise al operador</translation>
    </message>
    <message>
        <source>check which proxy the settings or the system name, then try again</source>
        <translation>compruebe qué proxy indican los ajustes o el sistema e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>go online once, and try again while its server answers</source>
        <translation>conéctese una vez e inténtelo de nuevo mientras su servidor responda</translation>
    </message>
    <message>
        <source>check the network connection and try again; everything else is in place and kept</source>
        <translation>compruebe la conexión de red e inténtelo de nuevo; todo lo demás está en su sitio y se conserva</translation>
    </message>
    <message>
        <source>try again; everything else is in place and kept</source>
        <translation>inténtelo de nuevo; todo lo demás está en su sitio y se conserva</translation>
    </message>
    <message>
        <source>update it there, or agree that it shall be installed anew</source>
        <translation>actualícelo allí, o acepte que se instale de nuevo</translation>
    </message>
    <message>
        <source>connect its drive, or choose the folder that it was moved to</source>
        <translation>conecte su disco, o elija la carpeta a la que se movió</translation>
    </message>
    <message>
        <source>choose an empty folder, or agree that the game shall go there</source>
        <translation>elija una carpeta vacía, o acepte que el juego vaya ahí</translation>
    </message>
    <message>
        <source>connect the disk that it leads to, or put a link of your own, a folder or a file in its place; then repair the game; everything else is in place</source>
        <translation>conecte el disco al que lleva, o ponga en su lugar un enlace propio, una carpeta o un archivo; después repare el juego; todo lo demás está en su sitio</translation>
    </message>
    <message>
        <source>repair the game</source>
        <translation>repare el juego</translation>
    </message>
    <message>
        <source>change its permissions, repair the game, or name what runs it in the settings</source>
        <translation>cambie sus permisos, repare el juego, o indique en los ajustes lo que lo ejecuta</translation>
    </message>
    <message>
        <source>install it, or name another one in the settings</source>
        <translation>instálelo, o indique otro en los ajustes</translation>
    </message>
    <message>
        <source>look there for the cause, or check the game&apos;s files</source>
        <translation>busque ahí la causa, o compruebe los archivos del juego</translation>
    </message>
    <message>
        <source>compare the key in the settings with the one that the publisher has made known</source>
        <translation>compare la clave de los ajustes con la que el editor ha dado a conocer</translation>
    </message>
    <message>
        <source>check the game&apos;s files, and repair it when a difference is found</source>
        <translation>compruebe los archivos del juego, y repárelo si se encuentra una diferencia</translation>
    </message>
    <message>
        <source>update the game</source>
        <translation>actualice el juego</translation>
    </message>
    <message>
        <source>an update goes on with it</source>
        <translation>una actualización la continúa</translation>
    </message>
    <message>
        <source>correct it in the settings</source>
        <translation>corríjalo en los ajustes</translation>
    </message>
    <message>
        <source>agree that they shall go</source>
        <translation>acepte que se borren</translation>
    </message>
    <message>
        <source>continue when you like; what has arrived is kept</source>
        <translation>continúe cuando quiera; lo que ha llegado se conserva</translation>
    </message>
    <message>
        <source>Try a&amp;gain</source>
        <translation>Reintent&amp;ar</translation>
    </message>
    <message>
        <source>&amp;Get the update</source>
        <translation>&amp;Obtener la actualización</translation>
    </message>
    <message>
        <source>I&amp;nstall…</source>
        <translation>I&amp;nstalar…</translation>
    </message>
    <message>
        <source>G&amp;o on</source>
        <translation>S&amp;eguir</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RoomCheck</name>
    <message>
        <source>%1 are free, %2 more are needed</source>
        <translation>hay %1 libres, se necesitan %2 más</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RunPhase</name>
    <message>
        <source>idle</source>
        <translation>inactivo</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>conectando</translation>
    </message>
    <message>
        <source>asking the mirrors</source>
        <translation>preguntando a los espejos</translation>
    </message>
    <message>
        <source>comparing files</source>
        <translation>comparando archivos</translation>
    </message>
    <message>
        <source>verifying files</source>
        <translation>comprobando archivos</translation>
    </message>
    <message>
        <source>waiting for permission to download</source>
        <translation>esperando permiso para descargar</translation>
    </message>
    <message>
        <source>waiting for the game to quit</source>
        <translation>esperando a que se cierre el juego</translation>
    </message>
    <message>
        <source>waiting to try again</source>
        <translation>esperando para intentarlo de nuevo</translation>
    </message>
    <message>
        <source>asking for file sizes</source>
        <translation>preguntando el tamaño de los archivos</translation>
    </message>
    <message>
        <source>downloading base files</source>
        <translation>descargando archivos básicos</translation>
    </message>
    <message>
        <source>comparing streamed files</source>
        <translation>comparando archivos de fondo</translation>
    </message>
    <message>
        <source>downloading streamed files</source>
        <translation>descargando archivos de fondo</translation>
    </message>
    <message>
        <source>starting the game</source>
        <translation>iniciando el juego</translation>
    </message>
    <message>
        <source>suspended</source>
        <translation>suspendido</translation>
    </message>
    <message>
        <source>removing files</source>
        <translation>borrando archivos</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>terminado</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fallido</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::RunText</name>
    <message>
        <source>The installation into %1 begins.</source>
        <translation>Comienza la instalación en %1.</translation>
    </message>
    <message>
        <source>The update begins.</source>
        <translation>Comienza la actualización.</translation>
    </message>
    <message>
        <source>The repair begins.</source>
        <translation>Comienza la reparación.</translation>
    </message>
    <message>
        <source>The check begins.</source>
        <translation>Comienza la comprobación.</translation>
    </message>
    <message>
        <source>The game is being uninstalled.</source>
        <translation>El juego se está desinstalando.</translation>
    </message>
    <message>
        <source>The game is being started.</source>
        <translation>El juego se está iniciando.</translation>
    </message>
    <message>
        <source>The game&apos;s language is being changed.</source>
        <translation>Se está cambiando el idioma del juego.</translation>
    </message>
    <message>
        <source>The servers are being asked.</source>
        <translation>Se está preguntando a los servidores.</translation>
    </message>
    <message>
        <source>The game is complete: %1.</source>
        <translation>El juego está completo: %1.</translation>
    </message>
    <message>
        <source>The game is up to date: %1.</source>
        <translation>El juego está al día: %1.</translation>
    </message>
    <message>
        <source>Every file of the game is right.</source>
        <translation>Todos los archivos del juego son correctos.</translation>
    </message>
    <message>
        <source>The game is uninstalled.</source>
        <translation>El juego está desinstalado.</translation>
    </message>
    <message>
        <source>The game was started.</source>
        <translation>El juego se ha iniciado.</translation>
    </message>
    <message>
        <source>The game&apos;s language is changed; an update fetches its files.</source>
        <translation>El idioma del juego ha cambiado; una actualización descarga sus archivos.</translation>
    </message>
    <message>
        <source>The servers have answered.</source>
        <translation>Los servidores han respondido.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Idioma:</translation>
    </message>
    <message>
        <source>As the system</source>
        <translation>Como el sistema</translation>
    </message>
    <message>
        <source>Start &amp;minimised</source>
        <translation>Iniciar &amp;minimizado</translation>
    </message>
    <message>
        <source>Go on in the &amp;tray when the window is closed</source>
        <translation>Continuar en la &amp;bandeja al cerrar la ventana</translation>
    </message>
    <message>
        <source>This desktop has no tray.</source>
        <translation>Este escritorio no tiene bandeja.</translation>
    </message>
    <message>
        <source>&amp;Notify me when a download has ended</source>
        <translation>A&amp;visarme cuando termine una descarga</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>Content &amp;server:</source>
        <translation>&amp;Servidor de contenido:</translation>
    </message>
    <message>
        <source>C&amp;hannel:</source>
        <translation>&amp;Canal:</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Publicación</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>Desarrollo</translation>
    </message>
    <message>
        <source>Trusted &amp;key:</source>
        <translation>C&amp;lave de confianza:</translation>
    </message>
    <message>
        <source>none: signatures are not asked for</source>
        <translation>ninguna: no se exigen firmas</translation>
    </message>
    <message>
        <source>Limit the &amp;rate to:</source>
        <translation>Limi&amp;tar la velocidad a:</translation>
    </message>
    <message>
        <source> MiB/s</source>
        <translation> MiB/s</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>sin límite</translation>
    </message>
    <message>
        <source>C&amp;onnections:</source>
        <translation>C&amp;onexiones:</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>C&amp;ancelar</translation>
    </message>
    <message>
        <source>A server is named like http://HOST/ or https://HOST:PORT/, without user and password.</source>
        <translation>Un servidor se nombra http://HOST/ o https://HOST:PORT/, sin usuario ni contraseña.</translation>
    </message>
    <message>
        <source>The trusted key is neither a public key nor a file that holds one.</source>
        <translation>La clave de confianza no es ni una clave pública ni un archivo que contenga una.</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsFile</name>
    <message>
        <source>it is no ordinary file</source>
        <translation>no es un archivo corriente</translation>
    </message>
    <message>
        <source>line %1 is no setting</source>
        <translation>la línea %1 no es un ajuste</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::SettingsWriter</name>
    <message>
        <source>another program is writing it: %1</source>
        <translation>otro programa lo está escribiendo: %1</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TrayIcon</name>
    <message>
        <source>&amp;Show the window</source>
        <translation>&amp;Mostrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TroubleStrip</name>
    <message>
        <source>The server is silent</source>
        <translation>El servidor no responde</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::TrustJudge</name>
    <message>
        <source>there is no signature</source>
        <translation>no hay firma</translation>
    </message>
    <message>
        <source>what lies beside it is no signature</source>
        <translation>lo que está a su lado no es una firma</translation>
    </message>
    <message>
        <source>by the key %1 instead of %2</source>
        <translation>por la clave %1 en vez de %2</translation>
    </message>
    <message>
        <source>the signature is of other bytes</source>
        <translation>la firma es de otros bytes</translation>
    </message>
    <message>
        <source>it is of build %1, the version file names %2</source>
        <translation>es de la versión %1, el archivo de versión indica %2</translation>
    </message>
    <message>
        <source>as &quot;%1&quot;</source>
        <translation>como «%1»</translation>
    </message>
    <message>
        <source>for the game %1</source>
        <translation>para el juego %1</translation>
    </message>
    <message>
        <source>for the platform %1</source>
        <translation>para la plataforma %1</translation>
    </message>
    <message>
        <source>for the channel %1</source>
        <translation>para el canal %1</translation>
    </message>
    <message>
        <source>since %1</source>
        <translation>desde %1</translation>
    </message>
    <message>
        <source>number %1 after number %2</source>
        <translation>número %1 después del número %2</translation>
    </message>
    <message>
        <source>it is no new key</source>
        <translation>no es una clave nueva</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no public key</source>
        <translation>«%1» no es una clave pública</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::UninstallDialog</name>
    <message>
        <source>Uninstall %1</source>
        <translation>Desinstalar %1</translation>
    </message>
    <message>
        <source>&amp;Keep all files, and only forget the installation</source>
        <translation>&amp;Conservar todos los archivos y solo olvidar la instalación</translation>
    </message>
    <message>
        <source>Files that stay</source>
        <translation>Archivos que se quedan</translation>
    </message>
    <message>
        <source>Progress of the removal</source>
        <translation>Progreso del borrado</translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation>&amp;Reintentar</translation>
    </message>
    <message>
        <source>&amp;Uninstall</source>
        <translation>&amp;Desinstalar</translation>
    </message>
    <message>
        <source>&amp;Delete the game: %1</source>
        <translation>&amp;Borrar el juego: %1</translation>
    </message>
    <message>
        <source>&amp;Delete the game&apos;s files</source>
        <translation>&amp;Borrar los archivos del juego</translation>
    </message>
    <message>
        <source>What happens to the files of the game?</source>
        <translation>¿Qué ocurre con los archivos del juego?</translation>
    </message>
    <message>
        <source>What belongs to the game is being found out…</source>
        <translation>Averiguando qué pertenece al juego…</translation>
    </message>
    <message numerus="yes">
        <source>These files are not of the game and &amp;stay (%n):</source>
        <translation>
            <numerusform>Este archivo no es del juego y &amp;se queda (%n):</numerusform>
            <numerusform>Estos archivos no son del juego y &amp;se quedan (%n):</numerusform>
        </translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>C&amp;errar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>C&amp;ancelar</translation>
    </message>
</context>
<context>
    <name>Varnholt::Host::UninstallJob</name>
    <message>
        <source> and %1 more</source>
        <translation> y %1 más</translation>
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
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Jugando</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
</context>
</TS>
