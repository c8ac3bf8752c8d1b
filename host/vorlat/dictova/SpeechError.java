package vorlat.dictova;

/** In the engine's order. */
public enum SpeechError { UNKNOWN, AUDIO, ENCODING, NETWORK, SERVER, CANCELED, NO_VOICE, NOT_AVAILABLE }
