#pragma once

#include <string_view>

namespace Network {

class HttpConnection;
class HttpRequest;

/// Links an HttpConnection to its Java object, which owns the record and frees it some time after the cancel.
struct PALHttpConnection;

/// Null when Java cannot make the connection.
PALHttpConnection* palCreateHttpConnection(HttpConnection* connection, const HttpRequest& request);
void palStartHttpConnection(PALHttpConnection* record);

/// Cancels the transfer and lets go of the Java object. The record must not be used afterwards.
void palCancelHttpConnection(PALHttpConnection* record);

/// Returns how many of the bytes the transfer took.
int palHttpConnectionStreamWrite(PALHttpConnection* record, std::string_view bytes);
void palHttpConnectionStreamClose(PALHttpConnection* record);

} // namespace Network
