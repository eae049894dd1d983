# Every outside library the project uses, found once. All are Debian packages that
# scripts/setup.sh installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(SQLite3 REQUIRED)

# Bullet's CMake config is broken on Debian; its pkg-config file works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# cpp-httplib is compiled with OpenSSL; its pkg-config flags must be used as they are.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The PostgreSQL client library (the back-end's shared storage).
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

# Recast and Detour ship neither a CMake nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(part Recast Detour DetourCrowd)
  find_library(${part}_LIBRARY ${part} REQUIRED)
  add_library(Recast::${part} UNKNOWN IMPORTED)
  set_target_properties(Recast::${part} PROPERTIES
    IMPORTED_LOCATION "${${part}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
# PNG atlases and screenshots: SDL2 alone reads and writes only BMP.
find_package(SDL2_image CONFIG QUIET)
find_package(Boost 1.74 REQUIRED)
