-- FTP settings of the file transfer of the data exchange, one row per plant: the local folders of
-- outgoing and incoming transfer files (ending with "/"), the server's address, account and port.
-- ftppwd holds the password enciphered ("sb1:" + secretbox under the deployment key).
create table Sd_ImportDataParm (
  factid varchar(2) not null,
  OutPath varchar(200),
  InPath varchar(200),
  ftpaddr varchar(100),
  ftpuser varchar(50),
  ftppwd varchar(200),
  ftpPort integer,
  primary key (factid)
);
