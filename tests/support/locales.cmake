# The comma locales the tests run under, made from the system's locale sources into the build's
# own folder, so that any machine with localedef runs them, whatever locales it has installed:
# LOCPATH=<build>/locale with LANG/LC_ALL=de_DE.UTF-8 or fr_FR.UTF-8.
#
# Run as a script (cmake -DLOCALEDEF=... -DNAME=de_DE -DFOLDER=... -P locales.cmake) it makes one
# locale; a failure is reported but does not stop the build: every test run under that locale then
# fails by name (KRV_TEST_LOCALE, checked by the test environment before the test starts), as does
# test_commalocale.

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT LOCALEDEF)
        message(WARNING "localedef not found: the comma locale ${NAME}.UTF-8 cannot be made "
            "(install the locales package)")
        return()
    endif()
    file(MAKE_DIRECTORY ${FOLDER})
    # Warnings about the source (exit status 1) still give a usable locale; -c writes it anyway.
    execute_process(COMMAND ${LOCALEDEF} -c -i ${NAME} -f UTF-8 ${FOLDER}/${NAME}.UTF-8
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT EXISTS ${FOLDER}/${NAME}.UTF-8/LC_NUMERIC)
        message(WARNING "localedef could not make ${NAME}.UTF-8 (${result}): ${output}")
    endif()
    return()
endif()

set(KRV_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale CACHE INTERNAL "")
set(KRV_COMMA_LOCALES de_DE fr_FR CACHE INTERNAL "")
# Desktops whose keyboards type Arabic-Indic (ar_EG) and Persian (fa_IR) digits.
set(KRV_SCRIPT_LOCALES ar_EG fa_IR CACHE INTERNAL "")
# Desktops whose number forms differ again: Hindi groups with the comma (and has digits of its
# own), Bulgarian with a blank and reads the comma as the decimal mark.
set(KRV_GROUPING_LOCALES hi_IN bg_BG CACHE INTERNAL "")
find_program(KRV_LOCALEDEF localedef)
set(made)
foreach(name ${KRV_COMMA_LOCALES} ${KRV_SCRIPT_LOCALES} ${KRV_GROUPING_LOCALES})
    set(numeric ${KRV_LOCALE_DIR}/${name}.UTF-8/LC_NUMERIC)
    add_custom_command(OUTPUT ${numeric}
        COMMAND ${CMAKE_COMMAND} -DLOCALEDEF=${KRV_LOCALEDEF} -DNAME=${name}
            -DFOLDER=${KRV_LOCALE_DIR} -P ${CMAKE_CURRENT_LIST_FILE}
        DEPENDS ${CMAKE_CURRENT_LIST_FILE}
        COMMENT "Making the comma locale ${name}.UTF-8 for the tests" VERBATIM)
    list(APPEND made ${numeric})
endforeach()
add_custom_target(krv_comma_locales ALL DEPENDS ${made})

# krv_test_locales(test names [RUN run] [args...]): the test executable again under each locale
# named, as `test`_<name> (with RUN, as `test`_`run`_<name>), on the offscreen platform's 1920x1080
# screen. KRV_TEST_LOCALE names the locale the run must have: without it the run would prove
# nothing about that desktop.
function(krv_test_locales test names)
    set(args ${ARGN})
    set(prefix ${test})
    if(ARGC GREATER 3 AND ARGV2 STREQUAL "RUN")
        set(prefix ${test}_${ARGV3})
        list(REMOVE_AT args 0 1)
    endif()
    foreach(name ${names})
        add_test(NAME ${prefix}_${name} COMMAND $<TARGET_FILE:${test}> ${args})
        set_tests_properties(${prefix}_${name} PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen:configfile=${KRV_TEST_SUPPORT_DIR}/screen-1920x1080.json;LOCPATH=${KRV_LOCALE_DIR};LANG=${name}.UTF-8;LC_ALL=${name}.UTF-8;KRV_TEST_LOCALE=${name}.UTF-8")
    endforeach()
endfunction()

# krv_test_comma_locales(test [args...]): as `test`_de_DE and `test`_fr_FR.
function(krv_test_comma_locales test)
    krv_test_locales(${test} "${KRV_COMMA_LOCALES}" ${ARGN})
endfunction()

# krv_test_script_locales(test [args...]): as `test`_ar_EG and `test`_fa_IR.
function(krv_test_script_locales test)
    krv_test_locales(${test} "${KRV_SCRIPT_LOCALES}" ${ARGN})
endfunction()
