# The libraries the game needs, for em++: header-only fmt, spdlog, nlohmann-json, glm and stb
# from Debian's packages. Native find_package results describe host binaries, so each header
# folder is linked into one include folder of its own instead of adding /usr/include.
set(FW_WEB_SYSROOT "/usr/include" CACHE PATH "Where Debian's header packages live")
set(FW_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${FW_WEB_HEADERS}")
foreach(dir fmt spdlog nlohmann glm stb)
    if(NOT EXISTS "${FW_WEB_SYSROOT}/${dir}")
        message(FATAL_ERROR "web build: ${FW_WEB_SYSROOT}/${dir} is missing (scripts/install-deps)")
    endif()
    if(NOT EXISTS "${FW_WEB_HEADERS}/${dir}")
        file(CREATE_LINK "${FW_WEB_SYSROOT}/${dir}" "${FW_WEB_HEADERS}/${dir}" SYMBOLIC)
    endif()
endforeach()

function(fw_web_header_target name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE "${FW_WEB_HEADERS}" ${ARGN})
endfunction()

fw_web_header_target(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
fw_web_header_target(spdlog::spdlog)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
fw_web_header_target(nlohmann_json::nlohmann_json)
fw_web_header_target(glm::glm)
fw_web_header_target(fw_web_stb "${FW_WEB_HEADERS}/stb")
# The preference store is IndexedDB here; nothing links SQLite.
add_library(SQLite::SQLite3 INTERFACE IMPORTED GLOBAL)

# Debian's libc++ for em++ is older than its clang; the few newer library calls the game makes
# are filled in by one header, given to every file instead of guarding each use.
set(FW_WEB_COMPAT "${CMAKE_SOURCE_DIR}/src/web/compat/libcxx_compat.h")
add_compile_options("SHELL:-include ${FW_WEB_COMPAT}")
# The layout reader, the log and the autoplayer catch exceptions. The game uses WebAssembly's
# own; the in-browser store tests wait on IndexedDB through Asyncify, which only works with
# exceptions done in JavaScript, so they build in a directory of their own with this ON.
option(FW_WEB_JS_EXCEPTIONS "Exceptions through JavaScript (for the Asyncify test build)" OFF)
if(FW_WEB_JS_EXCEPTIONS)
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
else()
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)
endif()
# SQLite and the services built on it stay native.
set(FW_EXCLUDE_SOURCES "/sqlite_[^/]*\\.cpp$|/background_sync\\.cpp$|/embedded_service_host\\.cpp$")
# The game reads its data from the preloaded file system.
set(FW_ASSET_DIR "/assets")
