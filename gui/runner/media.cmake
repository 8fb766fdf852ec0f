# MediaInfo queries: the query templates, what callers make of the answers, and
# the file-properties view. Part of the runner library.
target_sources(tessello_runner PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaAnswers.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaAnswers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaProperties.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaProperties.cpp
)
