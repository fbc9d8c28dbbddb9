# The libraries the tree delivers, as opposed to its layers, stand-ins and test peers.
#
#   deck_add_deliverable(<target>)
#
# records the target in the global property DECK_DELIVERABLES; the test ReadmeDeliverables
# (tests/docs) fails while README.md's Deliverables section does not name one of them. Every
# shared library built under rpc/<library>/api is recorded by rpc/CMakeLists.txt.

function(deck_add_deliverable target)
    set_property(GLOBAL APPEND PROPERTY DECK_DELIVERABLES ${target})
endfunction()
