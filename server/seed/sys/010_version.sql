insert into SYS_Version (exename, fileversion, UpUrl) values ('Torva', '@VERSION', '') on conflict do nothing;
