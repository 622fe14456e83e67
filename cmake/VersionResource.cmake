# Version resources of the Windows programs, so that the about page can list their versions.
#
# velk_product_version(TARGET DESCRIPTION text [MANIFEST file.manifest.in])
#   For the product's own programs: the file version is the project's version, and the target
#   can include "ProductVersion.h" for the same text (a --version output, for instance). A
#   manifest gets the same version (@VELK_PRODUCT_VERSION@) and goes into the same resource.
# velk_version_resource(TARGET VERSION a.b.c.d DESCRIPTION text)
#   A fixed version of its own, for the stand-ins of programs that are not ours.

# The project's version in the four parts of a file version: 7.0.0 is 7.0.0.0.
set(VELK_PRODUCT_VERSION ${PROJECT_VERSION})
string(REPLACE "." ";" _velk_parts "${VELK_PRODUCT_VERSION}")
list(LENGTH _velk_parts _velk_count)
while(_velk_count LESS 4)
    string(APPEND VELK_PRODUCT_VERSION ".0")
    math(EXPR _velk_count "${_velk_count} + 1")
endwhile()

configure_file(${CMAKE_CURRENT_LIST_DIR}/ProductVersion.h.in
    ${PROJECT_BINARY_DIR}/generated/version/ProductVersion.h @ONLY)
add_library(velk_product_version INTERFACE)
target_include_directories(velk_product_version INTERFACE ${PROJECT_BINARY_DIR}/generated/version)

function(velk_version_resource target)
    cmake_parse_arguments(VR "" "VERSION;DESCRIPTION;MANIFEST" "" ${ARGN})
    if(NOT VR_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "${target}: a file version has four numbers, a.b.c.d, not '${VR_VERSION}'")
    endif()
    string(REPLACE "." ";" parts ${VR_VERSION})
    foreach(part IN LISTS parts)
        if(part GREATER 65535)
            message(FATAL_ERROR "${target}: each part of a file version is at most 65535, not '${VR_VERSION}'")
        endif()
    endforeach()
    if(NOT WIN32)
        return()
    endif()
    set(VR_DOTTED ${VR_VERSION})
    string(REPLACE "." "," VR_COMMA ${VR_VERSION})
    get_target_property(output ${target} OUTPUT_NAME)
    if(NOT output)
        set(output ${target})
    endif()
    set(VR_FILE "${output}.exe")
    set(VR_MANIFEST_RESOURCE "")
    if(VR_MANIFEST)
        set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
        configure_file(${VR_MANIFEST} ${manifest} @ONLY)
        set(VR_MANIFEST_RESOURCE "1 24 \"${manifest}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionResource.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    if(VR_MANIFEST)
        set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${manifest})
    endif()
endfunction()

function(velk_product_version target)
    cmake_parse_arguments(PV "" "DESCRIPTION;MANIFEST" "" ${ARGN})
    target_link_libraries(${target} PRIVATE velk_product_version)
    set(manifest "")
    if(PV_MANIFEST)
        set(manifest MANIFEST ${PV_MANIFEST})
    endif()
    velk_version_resource(${target} VERSION ${VELK_PRODUCT_VERSION} DESCRIPTION "${PV_DESCRIPTION}"
        ${manifest})
endfunction()
