-- Every database has an identity of its own, made once with the database (or at this upgrade) and
-- the same whatever path or address reaches it: the reads a workstation keeps until they are
-- stored carry it, so that they are stored into the database they were read for and no other.
CREATE TABLE DatabaseIdentity (
    ID {int} PRIMARY KEY,
    Identity {text} NOT NULL
);
-- @sqlite
INSERT INTO DatabaseIdentity (ID, Identity) VALUES (1, lower(hex(randomblob(16))));
-- @postgres
INSERT INTO DatabaseIdentity (ID, Identity) VALUES (1, replace(gen_random_uuid()::text, '-', ''));
-- @both
