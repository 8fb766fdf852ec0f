# The settings file: Setting.ini in the program folder, read and written with the
# private-profile rules so that files stay interchangeable with the Windows build.
add_library(tessello_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PrivateProfile.h
  ${CMAKE_CURRENT_LIST_DIR}/PrivateProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.h
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
)
target_include_directories(tessello_settings PUBLIC ${CMAKE_SOURCE_DIR}/gui)
target_link_libraries(tessello_settings PUBLIC Qt6::Core)
