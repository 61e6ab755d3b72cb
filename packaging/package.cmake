# The Debian package (`cpack -G DEB` in the build directory): the program, its manual page and
# bash completion as `install` puts them, plus the copyright file and the changelog under
# /usr/share/doc/ventax. This is a native package (its version has no Debian revision), so the
# changelog is changelog.gz, in Debian's changelog format. The manual page and the changelog are
# compressed in the package only (prebuild.cmake); `cmake --install` keeps the plain page.

set(VENTAX_MAINTAINER "VENTAX developers <ventax@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The changelog's latest entry must be this version, or the package would contradict itself.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^ventax \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the latest entry is not version ${PROJECT_VERSION}")
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ventax)

set(CPACK_PACKAGE_NAME ventax)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VENTAX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion utility for mail-order catalogs")
# Debian shows the long description as it is written: lines under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Compresses catalog texts into the .vx files of the catalog program and\n"
       "enters them in its menu files, gives back the text of a compressed\n"
       "catalog, checks catalog texts, exports catalogs to comma-delimited files,\n"
       "standard CSV and .xlsx workbooks and imports them back, and edits the\n"
       "settings file both\n"
       "programs share. It runs from the command line and from a full-screen menu\n"
       "on a terminal.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Workbooks are written through libxlsxwriter and read through libzip and expat; shlibdeps
# finds them too, and says which versions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxlsxwriter4, libzip4, libexpat1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Read by prebuild.cmake, which CPack runs on the staged files before it packs them.
set(CPACK_VENTAX_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prebuild.cmake)
include(CPack)
