# The Debian package: `cpack -G DEB` in a build folder. The binary's library dependencies come
# from dpkg-shlibdeps; the files are those of `cmake --install` under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vrediteli)
set(CPACK_PACKAGE_VENDOR "The Vrediteli developers")
set(VR_PACKAGE_CONTACT "The Vrediteli developers <vrediteli@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${VR_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "cross-match the applicant lists of two university specialties")
# Lines of at most 80 characters, as the package's description is shown on a terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "During an admission campaign, Vrediteli puts the applicant lists of two
specialties of one institution side by side and finds who applied to both,
who only to the first and who only to the second, and writes the three
results to text files. The lists come from the pages of an admissions web
site or from two text files. The window speaks Ukrainian and Russian; the
same matching runs from the command line without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libpsl only recommends the system's public-suffix list; the cookie rules want its current
# copy rather than the one frozen into the library. libcurl only recommends the certificate
# authorities, without which no https site can be checked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "publicsuffix, ca-certificates")
# Qt's own texts (buttons, context menus) in the window's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/dist/changelog.Debian @ONLY)
set(CPACK_VR_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/dist/changelog.Debian)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-staging.cmake)

include(CPack)
