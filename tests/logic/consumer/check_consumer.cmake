# Configures, builds and runs the consumer project in a scratch folder.
# Run with -DSOURCE= -DCONSUMER= -DSCRATCH= -DGENERATOR=.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER}" -B "${SCRATCH}" -G "${GENERATOR}"
            -DQUINTARO_SOURCE_DIR=${SOURCE}
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the consumer project does not configure")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}" --target consumer RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the consumer does not build against quintaro_logic")
endif()
execute_process(COMMAND "${SCRATCH}/consumer" RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the consumer ran but failed")
endif()
