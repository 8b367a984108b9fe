# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes from it.
include(GNUInstallDirs)

install(TARGETS foliant-book RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/foliant-book.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where a Debian package keeps its licence, and a place as good as any for an install of its own.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/foliant
        RENAME copyright)

# The AppStream component id; the desktop entry keeps the name the program gives itself.
set(FOLIANT_APPSTREAM_ID org.foliant.Foliant)
set(FOLIANT_ICON_SIZES 16 32 48 64 128 256)

if(FOLIANT_GUI)
    install(TARGETS foliant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/data/foliant.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/foliant.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            RENAME ${FOLIANT_APPSTREAM_ID}.metainfo.xml)

    # The theme's icons, made from the program's own XPM pictures: each size from the picture
    # of that size, the larger ones scaled up from the largest picture.
    add_executable(foliant-icon-png ${CMAKE_SOURCE_DIR}/tools/icon-png.cpp)
    target_link_libraries(foliant-icon-png PRIVATE Qt6::Gui)
    # A build tool run during the build: no sanitizer may stop the build over Qt's own caches.
    if(FOLIANT_SANITIZE)
        target_compile_options(foliant-icon-png PRIVATE -fno-sanitize=all)
        target_link_options(foliant-icon-png PRIVATE -fno-sanitize=all)
    endif()
    set(icon_dir ${CMAKE_SOURCE_DIR}/src/editor/icons)
    set(icon_pngs)
    foreach(size IN LISTS FOLIANT_ICON_SIZES)
        if(EXISTS ${icon_dir}/foliant-${size}.xpm)
            set(source ${icon_dir}/foliant-${size}.xpm)
        else()
            set(source ${icon_dir}/foliant-48.xpm)
        endif()
        set(png_dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
        set(png ${png_dir}/foliant.png)
        file(MAKE_DIRECTORY ${png_dir})
        add_custom_command(
            OUTPUT ${png}
            COMMAND foliant-icon-png ${source} ${size} ${png}
            DEPENDS foliant-icon-png ${source}
            COMMENT "Application icon ${size}x${size}"
            VERBATIM)
        list(APPEND icon_pngs ${png})
        install(FILES ${png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(foliant-icons ALL DEPENDS ${icon_pngs})
endif()

set(CPACK_PACKAGE_NAME foliant)
set(CPACK_PACKAGE_VENDOR "The Foliant developers")
set(CPACK_PACKAGE_CONTACT "The Foliant developers <foliant@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the book files of the game Thornwater")
set(CPACK_PACKAGE_DESCRIPTION
    "Foliant opens a book file of the game Thornwater, shows its text with every
control byte as a readable tag, lets you edit the text and the header values,
and saves a book the game reads. The command-line companion foliant-book shows
a book's header, converts between a book and its text, and lets git show books
as text in diffs.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs need, Qt's included.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A source package holds the sources only, not the build folders in the tree.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)

if(FOLIANT_TESTS)
    include(${CMAKE_CURRENT_LIST_DIR}/InstallTests.cmake)
endif()
