# Compiles the Windows resource script and checks that the icon group and the
# manifest are in the result. Run with -DWINDRES= -DCPP= -DRC= -DOUT=.
get_filename_component(rc_dir "${RC}" DIRECTORY)
execute_process(
    COMMAND "${WINDRES}" "--preprocessor=${CPP}" -i "${RC}" -O res -o "${OUT}"
    WORKING_DIRECTORY "${rc_dir}" RESULT_VARIABLE compiled)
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
