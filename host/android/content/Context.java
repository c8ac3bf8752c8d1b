package android.content;

/** The engine only passes it on. */
public final class Context {}
