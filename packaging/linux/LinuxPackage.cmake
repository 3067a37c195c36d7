# Installs the desktop entry, icons, metainfo, manual pages and the Debian
# documentation, and makes the .deb (cpack -G DEB).
include(GNUInstallDirs)
install(TARGETS quintaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(generated ${PROJECT_BINARY_DIR}/package)
configure_file(packaging/linux/${QUINTARO_APP_ID}.metainfo.xml.in ${generated}/${QUINTARO_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/linux/copyright.in ${generated}/copyright @ONLY)
configure_file(packaging/linux/changelog.in ${generated}/changelog @ONLY)
configure_file(packaging/linux/quintaro.1.in ${generated}/quintaro.1 @ONLY)
configure_file(packaging/linux/quintaro.pt_BR.1.in ${generated}/quintaro.pt_BR.1 @ONLY)

# Debian wants the changelog and the manual pages compressed, without a time
# stamp in the gzip header.
set(compressed)
foreach(pair "changelog;${generated}/changelog" "quintaro.1;${generated}/quintaro.1"
             "quintaro.pt_BR.1;${generated}/quintaro.pt_BR.1")
    list(GET pair 0 name)
    list(GET pair 1 source)
    add_custom_command(OUTPUT ${generated}/${name}.gz
        COMMAND gzip -9nc ${source} > ${generated}/${name}.gz
        DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})

install(FILES packaging/linux/${QUINTARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${QUINTARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 256)
    install(FILES icons/quintaro-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QUINTARO_APP_ID}.png)
endforeach()
install(FILES icons/quintaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUINTARO_APP_ID}.svg)
install(FILES ${generated}/quintaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/quintaro.pt_BR.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/pt_BR/man1
        RENAME quintaro.1.gz)
install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quintaro)

set(CPACK_PACKAGE_NAME quintaro)
set(CPACK_PACKAGE_VENDOR "${QUINTARO_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${QUINTARO_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Closing texts for FTTH, PAC and radio service orders")
# Lines of the extended description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Turns the values a field technician types after a service order into the\n"
    "order's standard closing text, ready to copy, and rewrites MAC addresses\n"
    "from dash to colon notation.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# One of the faces the program draws in where Tahoma is missing, so that no
# caption is cut; the rest is read off the binary.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra | fonts-liberation2")
# Qt's own translations put the confirmation box's buttons in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
