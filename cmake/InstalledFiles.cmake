# The last step of `cmake --install`. Each prefix keeps the list of what was installed into it, so that either
# installation can be undone, whichever came first and whoever made it.
set(list "${CMAKE_INSTALL_PREFIX}/${LUMETTA_DATADIR}/lumetta/installed-files.txt")
set(files)
string(LENGTH "$ENV{DESTDIR}" staging)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(SUBSTRING "${file}" ${staging} -1 file) # as it will be called once a staged installation has arrived
    list(APPEND files "${file}")
endforeach()
list(APPEND files "${list}")
list(JOIN files "\n" text)
file(WRITE "$ENV{DESTDIR}${list}" "${text}\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${list}")

# CMake's own list in the build folder is the last installation's. It may be another user's, such as root's: it is
# replaced rather than written over, which that user's rights would not allow.
if(CMAKE_INSTALL_COMPONENT)
    file(REMOVE "${LUMETTA_BUILD_DIR}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
    file(REMOVE "${LUMETTA_BUILD_DIR}/install_manifest.txt")
endif()
