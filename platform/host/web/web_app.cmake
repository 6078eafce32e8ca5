# kelvaro_web_app(target site): the page of kelvaro_web_page as an app a phone can install and
# play offline: a manifest with the icons (maskable ones too), a service worker that keeps the
# build and the icons, and the lines of the page's head that name them, its description and
# its favicon.
function(kelvaro_web_app target site)
  # The colors are the game's own: the navigation bar's blue and the empty screen's black.
  set(KELVARO_WEB_THEME_COLOR "#003399")
  set(KELVARO_WEB_BACKGROUND_COLOR "#000000")
  set(KELVARO_WEB_DESCRIPTION "Turn the tiles until every half-sphere meets its match: a tile-rotation puzzle on an emulated handheld screen that plays offline")
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/app_head.html.in head)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/app_head.html.in)
  string(STRIP "${head}" head)
  string(CONFIGURE "${head}" KELVARO_WEB_APP_HEAD @ONLY)
  kelvaro_web_page(${target} ${site})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/manifest.webmanifest.in ${site}/manifest.webmanifest @ONLY)
  # The favicon's sizes, the manifest's, and the maskable ones of the manifest and the home screen.
  foreach(icon kelvaro-16 kelvaro-32 kelvaro-192 kelvaro-512 kelvaro-maskable-192 kelvaro-maskable-512)
    configure_file(${PROJECT_SOURCE_DIR}/resources/icons/${icon}.png ${site}/icons/${icon}.png COPYONLY)
  endforeach()

  get_target_property(name ${target} OUTPUT_NAME)
  set(worker ${site}/service-worker.js)
  set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/service-worker.js.in)
  add_custom_command(OUTPUT ${worker}
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${template} -DNAME=${name} -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/stamp_service_worker.cmake
    DEPENDS ${target} ${template} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/stamp_service_worker.cmake
            ${site}/index.html ${site}/manifest.webmanifest
    COMMENT "Service worker of ${site}"
    VERBATIM)
  add_custom_target(${target}_service_worker ALL DEPENDS ${worker})
endfunction()
