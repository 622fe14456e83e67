# The product as it ships: `cmake --build --preset windows --target package` makes
# VELKProbeAdmin-<version>-win64.zip, to be unpacked into the product's program folder.
# It holds our own programs, every language file and two texts; the stand-ins never ship.
# Included last, once every program's target exists.
if(NOT WIN32)
    return()
endif()

install(TARGETS VELKProbeAdmin RUNTIME DESTINATION .)
# The product's other programs of our own.
set(VELK_INSTALL_CONFIG_NOTE "")
if(TARGET VELKProbeConfig)
    install(TARGETS VELKProbeConfig RUNTIME DESTINATION .)
    set(VELK_INSTALL_CONFIG_NOTE [[

   VELKProbeConfig.exe does the same work from the command line: run it in a command
   prompt opened as administrator.
]])
endif()

install(FILES ${VELK_LANGUAGE_FILES} DESTINATION language)

# Texts for Windows readers: CR LF line ends.
configure_file(${CMAKE_CURRENT_LIST_DIR}/INSTALL.txt ${PROJECT_BINARY_DIR}/package/INSTALL.txt
    @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/package/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/package/INSTALL.txt ${PROJECT_BINARY_DIR}/package/LICENSE.txt
    DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME VELKProbeAdmin)
set(CPACK_PACKAGE_VENDOR VELK)
set(CPACK_PACKAGE_FILE_NAME "VELKProbeAdmin-${PROJECT_VERSION}-win64")
# Unpacked straight into the program folder: no folder of its own inside the zip.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The same files as a Windows Installer package for fleets: `--target msi` makes
# VELKProbeAdmin-<version>-x64.msi with wixl (MakeMsi.cmake, which also takes another version).
set(VELK_MSI "${PROJECT_BINARY_DIR}/VELKProbeAdmin-${PROJECT_VERSION}-x64.msi")
add_custom_command(OUTPUT "${VELK_MSI}"
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${VELK_MSI} -DACTIONS_DLL=$<TARGET_FILE:VELKPackageActions>
            -DSTRIP=${CMAKE_STRIP} -P ${CMAKE_CURRENT_LIST_DIR}/MakeMsi.cmake
    DEPENDS VELKProbeAdmin VELKProbeConfig VELKPackageActions VELKLanguageFiles
            ${CMAKE_CURRENT_LIST_DIR}/MakeMsi.cmake ${CMAKE_CURRENT_LIST_DIR}/VELKProbeAdmin.wxs.in
            ${CMAKE_CURRENT_LIST_DIR}/VELKProbeAdmin.ico ${VELK_LANGUAGE_FILES}
            ${PROJECT_BINARY_DIR}/package/INSTALL.txt ${PROJECT_BINARY_DIR}/package/LICENSE.txt
    VERBATIM)
add_custom_target(msi DEPENDS "${VELK_MSI}")
