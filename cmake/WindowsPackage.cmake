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
quintaro_imported_file(Qt6::QWindowsVistaStylePlugin file)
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
    endforeach()
endif()
list(APPEND shipped "${QUINTARO_QT_TRANSLATIONS_DIR}/qtbase_pt_BR.qm|translations")

# Beside the tests only.
set(for_tests)
if(BUILD_TESTING)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    quintaro_imported_file(Qt6::Test file)
    list(APPEND for_tests "${file}|.")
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

configure_file(src/windows/qt-licence.txt.in ${PROJECT_BINARY_DIR}/licences/Qt.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/licences/Qt.txt DESTINATION licences)
set(QUINTARO_LICENCE_TEXTS /usr/share/common-licenses CACHE PATH "Where LGPL-3 and GPL-3 are (Debian's)")
foreach(licence LGPL-3 GPL-3)
    if(EXISTS ${QUINTARO_LICENCE_TEXTS}/${licence})
        install(FILES ${QUINTARO_LICENCE_TEXTS}/${licence} DESTINATION licences RENAME ${licence}.txt)
    elseif(CMAKE_CROSSCOMPILING)
        message(FATAL_ERROR "no ${licence} in ${QUINTARO_LICENCE_TEXTS}")
    endif()
endforeach()
