# The publisher's three settings, given once in the environment as the build
# scripts take them, reach a build folder configured afresh and stay in it
# when it is configured again without them: in the .deb's copyright file
# and maintainer, and the Windows version resource (the setup's and the
# MSI's publisher are read from the same setting).
# Run with -DSOURCE= -DSCRATCH= -DGENERATOR=.
set(vendor "Empresa \"Fibra\" Ltda")
set(contact "Suporte <suporte@empresa.example>")
set(license "MIT")

function(configure_scratch)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env ${ARGN}
                "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}" -DBUILD_TESTING=OFF
        RESULT_VARIABLE configured OUTPUT_QUIET)
    if(NOT configured EQUAL 0)
        message(FATAL_ERROR "the project does not configure")
    endif()
endfunction()

function(expect_publisher when)
    file(READ "${SCRATCH}/package/copyright" text)
    foreach(wanted "Copyright: 2026 ${vendor}" "License: ${license}")
        string(FIND "${text}" "${wanted}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${when}: the copyright file lacks '${wanted}'")
        endif()
    endforeach()
    file(READ "${SCRATCH}/src/quintaro.rc" rc)
    string(REPLACE "\"" "\"\"" rc_vendor "${vendor}")
    string(FIND "${rc}" "VALUE \"CompanyName\", \"${rc_vendor}\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${when}: the version resource names another company")
    endif()
    file(STRINGS "${SCRATCH}/CPackConfig.cmake" maintainer REGEX "CPACK_PACKAGE_CONTACT")
    string(FIND "${maintainer}" "${contact}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${when}: the package's maintainer is not '${contact}'")
    endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
configure_scratch("QUINTARO_VENDOR=${vendor}" "QUINTARO_CONTACT=${contact}" "QUINTARO_LICENSE=${license}")
expect_publisher("configured afresh")
configure_scratch()
expect_publisher("configured again without them")
file(REMOVE_RECURSE "${SCRATCH}")
