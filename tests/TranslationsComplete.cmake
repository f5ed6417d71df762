# Runs lupdate over the window's sources into copies of the committed .ts files and fails when
# a text has no finished translation (a new or changed text) or a translation lost its text.
file(GLOB ts_files ${TS_DIR}/*.ts)
if(NOT ts_files)
    message(FATAL_ERROR "No .ts file in ${TS_DIR}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(problems "")
foreach(ts IN LISTS ts_files)
    get_filename_component(name ${ts} NAME)
    file(COPY ${ts} DESTINATION ${WORK})
    execute_process(COMMAND ${LUPDATE} -I ${SOURCES}/.. -locations none -source-language ru
                            ${SOURCES} -ts ${WORK}/${name}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
    endif()
    file(READ ${WORK}/${name} content)
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\""
           found "${content}")
    foreach(entry IN LISTS found)
        string(REGEX REPLACE "[ \n]+" " " entry "${entry}")
        string(APPEND problems "${name}: ${entry}\n")
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "Translations to finish (cmake --build build --target "
                        "update_translations, then translate):\n${problems}")
endif()
message(STATUS "Every text of the window is translated in: ${ts_files}")
