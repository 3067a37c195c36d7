# The Windows program as it ships: quintaro.exe beside the Qt and MinGW DLLs
# it needs, the windows platform plugin, the native style and Qt's Portuguese
# translation, in the folder layout that Qt looks for next to an executable.
# The same files are copied, stripped, into bin/ beside every program built
# here, so the tests run against what ships.
#
# Qt is linked as DLLs: under the LGPL, Qt's own DLLs that anyone can replace
# meet the licence without a relinkable build of the program, which a static
# link would need. The licence texts and where Qt's source is go with them.

set(runtime_dir ${PROJECT_BINARY_DIR}/bin)

# What the packaging scripts take of this build, one value a file.
file(WRITE ${PROJECT_BINARY_DIR}/release/version "${PROJECT_VERSION}\n")
file(WRITE ${PROJECT_BINARY_DIR}/release/publisher "${QUINTARO_VENDOR}\n")

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
if(CMAKE_CROSSCOMPILING)
    set(default_translations /usr/share/qt6/translations)  # Debian's, the same Qt version
else()
    set(default_translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})
endif()
set(QUINTARO_QT_TRANSLATIONS_DIR ${default_translations} CACHE PATH "Where qtbase_pt_BR.qm is")

function(quintaro_imported_file target out)
    foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION)
        get_target_property(location ${target} ${property})
        if(location)
            set(${out} ${location} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no file for ${target}")
endfunction()

# "file|folder under the program" for each file that ships.
set(shipped)
foreach(module Core Gui Widgets)
    quintaro_imported_file(Qt6::${module} file)
    list(APPEND shipped "${file}|.")
endforeach()
quintaro_imported_file(Qt6::QWindowsIntegrationPlugin file)
list(APPEND shipped "${file}|platforms")
# Qt 6.7 merged the native styles into one plugin, with a windows11 style.
if(TARGET Qt6::QModernWindowsStylePlugin)
    quintaro_imported_file(Qt6::QModernWindowsStylePlugin file)
else()
    quintaro_imported_file(Qt6::QWindowsVistaStylePlugin file)
endif()
list(APPEND shipped "${file}|styles")
if(MINGW)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
            message(FATAL_ERROR "the MinGW runtime ${dll} is not where ${CMAKE_CXX_COMPILER} looks")
        endif()
        get_filename_component(file "${file}" REALPATH)
        list(APPEND shipped "${file}|.")
        list(APPEND mingw_runtime "${dll}|${file}")
    endforeach()
endif()
list(APPEND shipped "${QUINTARO_QT_TRANSLATIONS_DIR}/qtbase_pt_BR.qm|translations")

# Beside the tests only.
set(for_tests)
if(BUILD_TESTING)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    quintaro_imported_file(Qt6::Test file)
    list(APPEND for_tests "${file}|.")
    # Right-to-left languages, for the check that they leave the form alone.
    foreach(language he ar fa)
        list(APPEND for_tests "${QUINTARO_QT_TRANSLATIONS_DIR}/qtbase_${language}.qm|translations")
    endforeach()
endif()

set(copies)
foreach(entry IN LISTS shipped for_tests)
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 folder)
    get_filename_component(name ${source} NAME)
    set(copy ${runtime_dir}/${folder}/${name})
    set(strip_step)
    if(CMAKE_STRIP AND name MATCHES "\\.dll$")
        set(strip_step COMMAND ${CMAKE_STRIP} --strip-unneeded ${copy})
    endif()
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        ${strip_step}
        DEPENDS ${source} VERBATIM)
    list(APPEND copies ${copy})
    if(entry IN_LIST shipped)
        install(FILES ${copy} DESTINATION ${folder})
    endif()
endforeach()
add_custom_target(windows_runtime ALL DEPENDS ${copies})

install(TARGETS quintaro RUNTIME DESTINATION .)

# How the Qt beside the program was built: the Windows Qt made here records
# its Debian source and configure options; any other Qt is named by version.
set(QUINTARO_QT_RECIPE ${QT6_INSTALL_PREFIX}/quintaro-recipe.txt CACHE FILEPATH
    "How the Windows Qt was built (scripts/windows-qt.sh writes it)")
set(qt_recipe ${QUINTARO_QT_RECIPE})
if(EXISTS ${qt_recipe})
    file(READ ${qt_recipe} recipe)
    string(CONCAT QUINTARO_QT_BUILD
        "They were built from Debian's qt6-base source package, whose source anyone\n"
        "can fetch with \"apt-get source qt6-base\", from https://sources.debian.org/src/qt6-base/\n"
        "or, for an older revision, from https://snapshot.debian.org/package/qt6-base/.\n\n"
        "How: ${recipe}")
elseif(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "${qt_recipe} is missing: build Qt with scripts/windows-qt.sh")
else()
    set(QUINTARO_QT_BUILD "Qt ${Qt6_VERSION} as installed in ${QT6_INSTALL_PREFIX}.\n")
endif()
configure_file(packaging/windows/qt-licence.txt.in ${PROJECT_BINARY_DIR}/licences/Qt.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/licences/Qt.txt DESTINATION licences)

# Qt.txt points at these: a host without them fails rather than ship a
# package that lacks them. Another folder holding both can be named.
set(QUINTARO_LICENCE_TEXTS /usr/share/common-licenses CACHE PATH "Where LGPL-3 and GPL-3 are (Debian's)")
foreach(licence LGPL-3 GPL-3)
    if(NOT EXISTS ${QUINTARO_LICENCE_TEXTS}/${licence})
        message(FATAL_ERROR "no ${licence} in ${QUINTARO_LICENCE_TEXTS}: set QUINTARO_LICENCE_TEXTS to a folder holding LGPL-3 and GPL-3")
    endif()
    install(FILES ${QUINTARO_LICENCE_TEXTS}/${licence} DESTINATION licences RENAME ${licence}.txt)
endforeach()

# The MinGW runtime's notices: the copyright file of the Debian package that
# each DLL comes from (GCC's runtime exception for libstdc++ and libgcc, the
# MIT licence of winpthreads). Elsewhere the folder of notices is named.
if(mingw_runtime)
    set(QUINTARO_MINGW_LICENCES "" CACHE PATH "Folder with the MinGW runtime's notices, <dll>.txt each (default: Debian's)")
    set(notice ${PROJECT_BINARY_DIR}/licences/MinGW-runtime.txt)
    file(WRITE ${notice} "The MinGW-w64 runtime DLLs in this folder, with their copyright and licence notices.\n")
    foreach(entry IN LISTS mingw_runtime)
        string(REPLACE "|" ";" pair "${entry}")
        list(GET pair 0 dll)
        list(GET pair 1 file)
        if(QUINTARO_MINGW_LICENCES)
            set(copyright ${QUINTARO_MINGW_LICENCES}/${dll}.txt)
            set(origin "")
        else()
            execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner
                            RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(REGEX REPLACE ":.*" "" package "${owner}")
            set(copyright /usr/share/doc/${package}/copyright)
            set(origin " (Debian's package ${package})")
        endif()
        if(NOT EXISTS "${copyright}")
            message(FATAL_ERROR "no licence notice for ${dll} (${file}): set QUINTARO_MINGW_LICENCES to a folder holding ${dll}.txt")
        endif()
        file(READ ${copyright} text)
        file(APPEND ${notice} "\n==== ${dll}${origin}\n\n${text}")
    endforeach()
    install(FILES ${notice} DESTINATION licences)
endif()
