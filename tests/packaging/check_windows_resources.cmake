# Compiles the Windows resource script and checks what the result holds: the
# icon group, the manifest (with the Windows it was written for) and the version block with the project's version
# and publisher. Run with -DWINDRES= -DCPP= -DRC= -DOUT= -DVERSION= -DVENDOR=.
foreach(tool WINDRES CPP)
    if(NOT EXISTS "${${tool}}")
        message(FATAL_ERROR "no ${tool} (${${tool}}): scripts/setup.sh installs binutils-mingw-w64-x86-64 and cpp")
    endif()
endforeach()
execute_process(
    COMMAND "${WINDRES}" "--preprocessor=${CPP}" --codepage=65001 -i "${RC}" -O res -o "${OUT}"
    RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "windres could not compile ${RC}")
endif()
execute_process(COMMAND "${WINDRES}" -J res -i "${OUT}" -O rc OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "windres could not read back ${OUT}")
endif()
foreach(kind RT_GROUP_ICON RT_MANIFEST)
    string(FIND "${listing}" "${kind}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${kind} missing from the compiled resources")
    endif()
endforeach()

# The manifest declares Windows 10 and 11, so that Windows does not give the
# program the behaviour of older systems.
string(FIND "${listing}" "<supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"/>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the manifest does not declare Windows 10 and 11 (supportedOS)")
endif()

# windres writes the characters beyond ASCII back as octal escapes: ç, á
# and © arrive whole only when the script was read as UTF-8.
string(REPLACE "." ", " numbers "${VERSION}")
foreach(expected
        "FILEVERSION ${numbers}, 0" "PRODUCTVERSION ${numbers}, 0"
        "VALUE \"FileVersion\", \"${VERSION}.0\"" "VALUE \"ProductVersion\", \"${VERSION}\""
        "VALUE \"CompanyName\", \"${VENDOR}\"" "VALUE \"ProductName\", \"Quintaro\""
        "VALUE \"OriginalFilename\", \"quintaro.exe\""
        "VALUE \"FileDescription\", L\"Quintaro: textos de baixa de ordens de servi\\347o FTTH, PAC e r\\341dio\""
        "VALUE \"LegalCopyright\", L\"\\251 ")
    string(FIND "${listing}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the version block lacks ${expected}:\n${listing}")
    endif()
endforeach()
