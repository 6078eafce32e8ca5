# Writes a site's service-worker.js from its template, its cache named after the build: the
# version and a digest of the files it keeps, so that any change to them is a new cache.
#   cmake -DSITE=<folder> -DTEMPLATE=<service-worker.js.in> -DNAME=<program> -DVERSION=<x.y>
#         -P stamp_service_worker.cmake
# The files the worker keeps, besides the page's own address './': the build and its icons.
file(GLOB icons RELATIVE ${SITE} ${SITE}/icons/*.png)
list(SORT icons)
set(kept index.html ${NAME}.js ${NAME}.wasm manifest.webmanifest ${icons})
set(digests)
set(KELVARO_WEB_FILES "'./'")
foreach(file ${kept})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
  string(APPEND KELVARO_WEB_FILES ", '${file}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(KELVARO_WEB_BUILD ${VERSION}-${digest})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
