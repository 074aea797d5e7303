/*
 * The exported ordinal table of a shared library.
 *
 * ELF has no export ordinals, so a library that is bound by ordinal exports
 * one data symbol, ORDINAL_EXPORT_TABLE_SYMBOL: an array of entries mapping
 * an ordinal to an entry point, ended by an entry whose ordinal is 0. It
 * plays the part of a PE export directory; only the module loader reads it.
 * Plain C so that a library can include it without any other dependency.
 */
#ifndef PLATFORM_ORDINAL_TABLE_H
#define PLATFORM_ORDINAL_TABLE_H

#define ORDINAL_EXPORT_TABLE_SYMBOL "ordinal_export_table"

typedef struct OrdinalExport {
    unsigned int ordinal; /* 1..65535; 0 ends the table */
    void *entry;          /* the entry point; may be null */
} OrdinalExport;

#endif
