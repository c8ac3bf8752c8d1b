package vorlat.core;

import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.Map;

final class SyncConnectionFactory {
    private SyncConnectionFactory() {}

    /** Called by the engine, on the thread that is to get the callbacks. Parameters are appended to the query. */
    @CalledByEngine
    static AbstractSyncConnection create(long record, long createdAtNs, int reserved, int timeoutMs, String method,
            String url, boolean streamed, boolean resumable, byte[] body, String[] parameterNames,
            String[] parameterValues, String[] headerNames, String[] headerValues) {
        StringBuilder target = new StringBuilder(url);
        for (int i = 0; i < parameterNames.length; i++) {
            target.append(target.indexOf("?") < 0 ? '?' : '&')
                    .append(URLEncoder.encode(parameterNames[i], StandardCharsets.UTF_8))
                    .append('=')
                    .append(URLEncoder.encode(parameterValues[i], StandardCharsets.UTF_8));
        }
        Map<String, String> headers = new LinkedHashMap<>();
        for (int i = 0; i < headerNames.length; i++)
            headers.put(headerNames[i], headerValues[i]);
        return new UrlConnection(record,
                new UrlConnection.Request(method, target.toString(), headers, streamed ? null : body, timeoutMs));
    }
}
