# The source of the version as a release file: quorvel-v2gen-VERSION.tar.gz,
# the files that git tracks at HEAD under one folder quorvel-v2gen-VERSION/,
# with its .sha256 beside it. git archive gives each file the commit's time
# and gzip -n leaves out a name and a time of its own, so that two builds of
# one commit make the same bytes. Built on request (cmake --build BUILD
# --target source-archive), only where the source is a git checkout: an
# unpacked archive has no history to make one from.
# cmake -DARCHIVE=NAME -P cmake/QuorvelSourceArchive.cmake writes NAME.sha256
# as sha256sum -c reads it, as CPack writes those of the other files.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(SHA256 ${ARCHIVE} hash)
  file(WRITE ${ARCHIVE}.sha256 "${hash}  ${ARCHIVE}\n")
  return()
endif()

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  set(QUORVEL_SOURCE_ARCHIVE quorvel-v2gen-${PROJECT_VERSION}.tar.gz)
  add_custom_target(source-archive
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} -c core.autocrlf=false archive --format=tar
            --prefix=quorvel-v2gen-${PROJECT_VERSION}/ -o ${CMAKE_BINARY_DIR}/quorvel-v2gen-${PROJECT_VERSION}.tar HEAD
    COMMAND gzip -n -9 -f quorvel-v2gen-${PROJECT_VERSION}.tar
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${QUORVEL_SOURCE_ARCHIVE} -P ${CMAKE_CURRENT_LIST_FILE}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Making ${QUORVEL_SOURCE_ARCHIVE} from the commit at HEAD"
    VERBATIM)
endif()
