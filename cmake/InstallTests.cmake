# Tests of what is installed: the desktop files are valid, the manual page reads cleanly and
# covers the companion's commands, an install and the Debian package put everything in place.
set(foliant_tools ${CMAKE_SOURCE_DIR}/tools)
set(foliant_install_dirs ${FOLIANT_GUI} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}
                         ${CMAKE_INSTALL_MANDIR})

add_test(NAME desktop_entry_test
         COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/data/foliant.desktop)
add_test(NAME metainfo_test
         COMMAND appstreamcli validate --no-net --strict
                 ${CMAKE_SOURCE_DIR}/data/foliant.metainfo.xml)
add_test(NAME manual_page_test
         COMMAND sh ${foliant_tools}/test-manual ${CMAKE_SOURCE_DIR}/data/foliant-book.1
                 $<TARGET_FILE:foliant-book>)
add_test(NAME install_test
         COMMAND sh ${foliant_tools}/test-install ${CMAKE_BINARY_DIR} ${foliant_install_dirs})
add_test(NAME package_test
         COMMAND sh ${foliant_tools}/test-package ${CMAKE_BINARY_DIR} ${foliant_install_dirs})
set_tests_properties(desktop_entry_test metainfo_test manual_page_test install_test package_test
                     PROPERTIES TIMEOUT 120)
