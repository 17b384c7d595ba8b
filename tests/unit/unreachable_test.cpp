#include "panes/unreachable.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace zentavi {
namespace {

struct FailureCase {
  GQuark domain;
  int code;
  bool network;
};

// The first two are what the engine reports for a dead proxy and an unknown host.
TEST(Unreachable, OnlyAnUnreachableServerIsANetworkFailure) {
  const FailureCase cases[] = {
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, true},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, true},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, true},
      {G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, true},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, true},
      // What a server that hangs up halfway through a promised length gives.
      {G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, true},
      // Fast switching cancels loads; a refused address or a download is no outage.
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false},
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, false},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, false},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, false},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, false},
      {G_IO_ERROR, G_IO_ERROR_PROXY_AUTH_FAILED, false},
  };
  for (const FailureCase& c : cases) {
    GError* error = g_error_new_literal(c.domain, c.code, "x");
    EXPECT_EQ(isNetworkFailure(error), c.network) << g_quark_to_string(c.domain) << " " << c.code;
    g_error_free(error);
  }
  EXPECT_FALSE(isNetworkFailure(nullptr));
}

// The engine passes errors between processes by the domain's name.
TEST(Unreachable, ADomainRebuiltFromItsNameIsTheSame) {
  GError* error =
      g_error_new_literal(g_quark_from_string("g-io-error-quark"), G_IO_ERROR_CONNECTION_REFUSED, "x");
  EXPECT_TRUE(isNetworkFailure(error));
  g_error_free(error);
}

}  // namespace
}  // namespace zentavi
