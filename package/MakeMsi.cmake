# Makes the Windows Installer package from a built windows preset:
#   cmake -DBUILD_DIR=... -DVERSION=a.b.c -DOUTPUT=....msi -DACTIONS_DLL=... -DSTRIP=...
#         -P MakeMsi.cmake
# The files are the install rules' (the zip's); VERSION is a parameter so that a package of
# another version can be made from the same build.
cmake_minimum_required(VERSION 3.25)
foreach(required BUILD_DIR VERSION OUTPUT ACTIONS_DLL STRIP)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "MakeMsi.cmake needs -D${required}=...")
    endif()
endforeach()
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "A package version is MAJOR.MINOR.BUILD, not '${VERSION}'")
endif()
# Windows Installer's limits for a product version.
if(CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
    message(FATAL_ERROR "A package version is at most 255.255.65535, not '${VERSION}'")
endif()
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)

# The product's fixed identity; everything else is derived from it, so the same version is
# the same product (a repair) and each version a new one (an upgrade).
set(VELK_UPGRADE_CODE 6E1C3A52-4F0B-4B7E-9A3D-2C85E0F1B7A4)
function(velk_uuid out name)
    string(UUID uuid NAMESPACE ${VELK_UPGRADE_CODE} NAME "${name}" TYPE SHA1 UPPER)
    set(${out} ${uuid} PARENT_SCOPE)
endfunction()
velk_uuid(VELK_PRODUCT_CODE "product ${VERSION}")
velk_uuid(VELK_PACKAGE_CODE "package ${VERSION}")
set(VELK_MSI_VERSION ${VERSION})
set(VELK_DOWNGRADE_MESSAGE
    "A newer version of the VELK Probe Administration Tool is already installed. Remove it first to install version ${VERSION}.")

# Public properties: the setting of VELKProbeConfig each one gives.
set(properties
    PROBE_NAME=name PROBE_MODE=mode CORE_SERVER=server CORE_PORT=port ACCESS_KEY=access-key
    DATA_PATH=data-path CREATE_DATA_PATH=create-data-path OUTGOING_IP=outgoing-ip
    LANGUAGE=language RECONNECT_TIME=reconnect-time PROBE_SERVICE=service)
# The configuring step's data: the installed program, then one line per property, left out
# (by the braces) when the property is not given.
set(VELK_CONFIGURE_DATA "[#VELKProbeConfig.exe]")
set(names)
foreach(property IN LISTS properties)
    string(REPLACE "=" ";" pair ${property})
    list(GET pair 0 name)
    list(GET pair 1 setting)
    string(APPEND VELK_CONFIGURE_DATA "&#10;{${setting}=[${name}]}")
    list(APPEND names ${name})
endforeach()
list(JOIN names " OR " any)
set(VELK_CONFIGURE_CONDITION "NOT REMOVE AND (${any})")
list(APPEND names INSTALLDIR)
list(JOIN names ";" VELK_SECURE_PROPERTIES)

# The files: exactly what the install rules install (the zip's), stripped as the zip's are.
set(work "${OUTPUT}.files")
file(REMOVE_RECURSE "${work}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${work}/product"
                        --component Unspecified --strip
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Installing the build into ${work}/product failed")
endif()
# wixl takes sources relative to the folder it runs in.
file(COPY "${CMAKE_CURRENT_LIST_DIR}/VELKProbeAdmin.ico" DESTINATION "${work}")
set(VELK_ICON VELKProbeAdmin.ico)
set(VELK_ACTIONS_DLL VELKPackageActions.dll)
execute_process(COMMAND ${STRIP} --strip-unneeded -o "${work}/${VELK_ACTIONS_DLL}" "${ACTIONS_DLL}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Stripping ${ACTIONS_DLL} failed")
endif()

# One component per file, its GUID fixed by its path, so that every version agrees on it.
file(GLOB_RECURSE files RELATIVE "${work}/product" "${work}/product/*")
list(SORT files)
set(folders)
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder)
        set(folder .)
    endif()
    if(folder MATCHES "/")
        message(FATAL_ERROR "${file}: the package holds files at most one folder deep")
    endif()
    list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
set(VELK_COMPONENTS "")
set(VELK_COMPONENT_REFS "")
foreach(folder IN LISTS folders)
    set(indent "          ")
    if(NOT folder STREQUAL .)
        string(MAKE_C_IDENTIFIER "dir_${folder}" folder_id)
        string(APPEND VELK_COMPONENTS "          <Directory Id=\"${folder_id}\" Name=\"${folder}\">\n")
        set(indent "            ")
    endif()
    foreach(file IN LISTS files)
        get_filename_component(file_folder "${file}" DIRECTORY)
        if(NOT file_folder)
            set(file_folder .)
        endif()
        if(NOT file_folder STREQUAL folder)
            continue()
        endif()
        get_filename_component(name "${file}" NAME)
        # The file key names the installed program in the data of the configuring step.
        string(REPLACE "/" "_" id "${file}")
        string(REGEX REPLACE "[^A-Za-z0-9_.]" "_" id "${id}")
        velk_uuid(guid "component ${file}")
        string(APPEND VELK_COMPONENTS
            "${indent}<Component Id=\"c_${id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
            "${indent}  <File Id=\"${id}\" Name=\"${name}\" Source=\"product/${file}\" KeyPath=\"yes\"/>\n"
            "${indent}</Component>\n")
        string(APPEND VELK_COMPONENT_REFS "      <ComponentRef Id=\"c_${id}\"/>\n")
    endforeach()
    if(NOT folder STREQUAL .)
        string(APPEND VELK_COMPONENTS "          </Directory>\n")
    endif()
endforeach()
if(NOT "VELKProbeConfig.exe" IN_LIST files)
    message(FATAL_ERROR "The install rules install no VELKProbeConfig.exe to configure the probe with")
endif()

configure_file("${CMAKE_CURRENT_LIST_DIR}/VELKProbeAdmin.wxs.in" "${work}/VELKProbeAdmin.wxs" @ONLY)
execute_process(COMMAND ${WIXL} -a x64 -o "${OUTPUT}" VELKProbeAdmin.wxs WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE failed ERROR_VARIABLE errors)
# wixl warns about what it does not know instead of failing: a warning is a fault here.
if(failed OR errors MATCHES "WARNING|CRITICAL|ERROR")
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "wixl failed:\n${errors}")
endif()
# What wixl does not write: the package code, fixed by the version too (the same version is
# the same package); the public properties that reach a per-machine installation from a user's
# command line besides wixl's own; the older version removed inside the transaction (after
# InstallInitialize), so that a failed upgrade brings it back.
set(secure "WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;${VELK_SECURE_PROPERTIES}")
execute_process(
    COMMAND ${MSIBUILD} "${OUTPUT}" -s "VELK Probe Administration Tool" VELK "x64;1033"
            "{${VELK_PACKAGE_CODE}}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${MSIBUILD} "${OUTPUT}" -q
            "UPDATE `Property` SET `Value` = '${secure}' WHERE `Property` = 'SecureCustomProperties'"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${MSIBUILD} "${OUTPUT}" -q
            "UPDATE `InstallExecuteSequence` SET `Sequence` = 1501 WHERE `Action` = 'RemoveExistingProducts'"
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Made ${OUTPUT}")
